// Small value types of the engine layer: vectors, quaternions, colours and the float helpers
// game code uses. Angles in the public API are degrees, as the game's content is authored in them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bh {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.0e-6f;

// The lower bound is applied last, so lo wins if the bounds are reversed. A NaN comes out as hi,
// because min keeps its first argument when the comparison fails.
inline float Clamp(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline int Clamp(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The equality test avoids a division by zero. A descending range works too: InverseLerp(10, 0, 2)
// is -8 / -10 = 0.8.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// The tolerance grows with the larger magnitude but never drops below 1e-6: near 1000 it is about
// 0.001, near zero it stays 1e-6.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1.0e-6f * std::max(std::fabs(a), std::fabs(b)), 1.0e-6f);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
// Returns target itself once it is within reach, so repeated calls settle on it without
// overshooting: from 0 towards 5 by 2 gives 2, 4, 5. A negative maxDelta moves away from the
// target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}
// Rounding down rather than towards zero keeps negative input in range: Repeat(-30, 360) is -30 +
// 360 = 330. The clamp absorbs rounding that lands just outside. length has to be positive.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Folds a ramp of twice the length into a triangle wave: with length 3, t = 4 gives 3 - |4 - 3| =
// 2, and t = 6 is back at 0.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 this is Repeat(-340, 360) = 20. From 10 to 350 it is 340, which the step
    // below turns into -20. Exactly half a turn stays +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
    // Explicit because z is discarded.
    constexpr explicit operator Vector2() const { return {x, y}; }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // A vector no longer than 1e-5 has no dependable direction and becomes zero, so callers cannot
    // assume a result of unit length.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1.0e-5f ? *this / m : Zero();
    }

    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The order of the arguments sets the sign: Right cross Up is (0, 0, 1), which is Forward, and
    // Up cross Right is Back.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // The zero test matters when maxDelta is negative: the first test then fails even for m =
        // 0, and d / m would divide by zero.
        if (m <= maxDelta || m == 0.0f) {
            return target;
        }
        return current + d / m * maxDelta;
    }
};

inline constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

struct Quaternion {
    // The default is no rotation. Rotating, inverting and reading angles all assume unit length.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Stores half the angle, because rotating a vector applies the quaternion twice: 90 degrees
    // about z gives z = w = 0.707. The axis may have any length above 1e-5; a shorter one
    // normalizes to zero and leaves no axis to turn about.
    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 n = axis.Normalized();
        float half = degrees * Mathf::Deg2Rad * 0.5f;
        // No angle (an Euler rotation about fewer than three axes): sin and cos of a zero are
        // the zero itself and one, so they are not computed.
        if (half == 0.0f) {
            return {n.x * half, n.y * half, n.z * half, 1.0f};
        }
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    // Rotation by z, then x, then y degrees (the order content is authored in).
    static Quaternion Euler(float ex, float ey, float ez) {
        // The rightmost factor acts on a vector first, so swapping factors changes the rotation.
        return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) *
               AngleAxis(ez, Vector3::Forward());
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

    // Euler angles in degrees, each in [0, 360), inverse of Euler().
    Vector3 EulerAngles() const {
        // fmod keeps the sign of its input, so -90 needs the added turn to become 270. Adding 360
        // to a tiny negative value can round to 360 itself, which the last step folds to 0.
        auto wrap = [](float deg) {
            float r = std::fmod(deg, 360.0f);
            if (r < 0) {
                r += 360.0f;
            }
            return r >= 360.0f ? 0.0f : r;
        };
        // For a unit quaternion this is the sine of the x angle.
        float sinx = 2.0f * (w * x - y * z);
        float ex, ey, ez;
        // Close to x = 90 or -90 degrees, the y and z turns act about the same line and cannot be
        // told apart. z is fixed at 0 and y takes the whole turn. Handling this range here also
        // keeps the asin below within its domain.
        if (std::fabs(sinx) >= 0.99999f) {
            ex = std::copysign(90.0f, sinx);
            ey =
                std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * Mathf::Rad2Deg;
            ez = 0.0f;
        } else {
            ex = std::asin(sinx) * Mathf::Rad2Deg;
            ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
            ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
        }
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
    // EulerAngles().z alone (the same value), without the work for x and y; 0 for no rotation.
    float EulerZ() const {
        if (x == 0 && y == 0 && z == 0) {
            return 0.0f;
        }
        float sinx = 2.0f * (w * x - y * z);
        // The threshold has to match the one in EulerAngles, or the two would disagree near x = 90
        // degrees.
        if (std::fabs(sinx) >= 0.99999f) {
            return 0.0f;
        }
        float r = std::fmod(
            std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg,
            360.0f);
        if (r < 0) {
            r += 360.0f;
        }
        return r >= 360.0f ? 0.0f : r;
    }

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Equals q * v * inverse(q) for a unit quaternion, with fewer multiplications. Turning (1, 0,
    // 0) by 90 degrees about z: u = (0, 0, 0.707), t = (0, 1.414, 0), t * w = (0, 1, 0) and the
    // last cross product is (-1, 0, 0), so the sum is (0, 1, 0).
    constexpr Vector3 operator*(const Vector3& v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;

    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A quaternion of all zeros has no direction to keep and becomes the identity.
        return m > 0 ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
    }
    // Negating the vector part inverts only a unit quaternion; others need Normalized() first.
    static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // q and -q are the same rotation, hence the absolute value. The cap keeps rounding from
        // pushing acos out of its domain.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // The dot product is the cosine of half the angle between them, hence the factor 2.
        // Differences below about 0.16 degrees are reported as 0.
        return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
    }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
        float cosom = Dot(a, b);
        // Negating b keeps its rotation but selects the shorter arc: a dot product of -0.5 would
        // mean an arc of 120 degrees between the quaternions, and 0.5 means 60.
        if (cosom < 0) {
            cosom = -cosom;
            b = {-b.x, -b.y, -b.z, -b.w};
        }
        float s0, s1;
        // For nearly equal rotations sinom approaches zero and the division breaks down, so plain
        // linear weights take over.
        if (1.0f - cosom > 1.0e-6f) {
            float omega = std::acos(cosom);
            float sinom = std::sin(omega);
            s0 = std::sin((1.0f - t) * omega) / sinom;
            s1 = std::sin(t * omega) / sinom;
        } else {
            s0 = 1.0f - t;
            s1 = t;
        }
        // Linear weights shorten the result slightly, so it is brought back to unit length.
        return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z,
                          s0 * a.w + s1 * b.w}
            .Normalized();
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Red is the top byte and alpha the lowest: 0xFF8000FF gives r = 1, g = 128 / 255 = 0.502, b =
    // 0, a = 1.
    static constexpr Color FromRgba8(uint32_t rgba) {
        return {float((rgba >> 24) & 0xff) / 255.0f, float((rgba >> 16) & 0xff) / 255.0f,
                float((rgba >> 8) & 0xff) / 255.0f, float(rgba & 0xff) / 255.0f};
    }
    // Alpha is blended like the other channels and does not weight them: halfway from White to
    // Clear is 0.5 in all four.
    static Color Lerp(const Color& x, const Color& y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace bh
