// Transform tweens and shakes. Apart from tween.cpp so the rest of the library does not depend on
// the scene's implementation.
#include <cmath>
#include <type_traits>

#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/tween_core.h"

namespace bh {

namespace {

// Turns the end angles into the shortest way round from the start, per axis.
void ShortestAngles(const Vector3& start, Vector3& end) {
    // DeltaAngle gives the signed shortest turn, so end may leave the 0 to 360 range on purpose:
    // from 350 to 10 the turn is 20 and end becomes 370, which plain interpolation covers in 20
    // degrees instead of 340 backwards.
    end = {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
           start.z + Mathf::DeltaAngle(start.z, end.z)};
}

// A small seeded generator of our own, so shakes repeat on every platform.
class ShakeRandom {
  public:
    explicit ShakeRandom(uint64_t seed) : state_(seed) {}
    // [-1, 1]
    float Signed() {
        // A SplitMix64 step: only the fixed increment touches the stored state and the mixing
        // works on a copy, so a seed of zero is as good as another.
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits fit a float exactly. 0 maps to -1 and the largest, 16777215, to just
        // under 1.
        return float(z >> 40) * (2.0f / 16777216.0f) - 1.0f;
    }
    // Draws points in a cube and keeps one inside the unit ball, because normalising the cube's
    // corners too would favour diagonals. Points very near zero are dropped, as their direction is
    // poorly defined. The braces fix the order of the three draws as x, y, z.
    Vector3 Direction() {
        for (int i = 0; i < 16; ++i) {
            Vector3 v{Signed(), Signed(), Signed()};
            if (v.SqrMagnitude() > 0.01f && v.SqrMagnitude() <= 1.0f) {
                return v.Normalized();
            }
        }
        // About half of the tries succeed, so 16 misses in a row are very rare; this bounds the
        // loop.
        return Vector3::Right();
    }

  private:
    uint64_t state_;
};

}  // namespace

namespace detail {

// What a transform tween animates.
enum class TransformProperty : uint8_t {
    Position,
    LocalPosition,
    LocalScale,
    EulerAngles,
    LocalEulerAngles,
};

// A transform property read and written directly (no getter and setter to call through); one
// axis of a position when T is float. Belongs to the transform's GameObject, which is checked
// before every update, so the target is alive whenever it is touched.
template <class T>
struct TransformCore final : TweenCore {
    Transform* target = nullptr;
    TransformProperty property = TransformProperty::LocalPosition;
    uint8_t axis = 0;          // the axis (0 x, 1 y, 2 z), when T is float
    bool shortestWay = false;  // rotations: the shortest way round per axis
    T start{};
    T end{};

    // Returns a reference, so the same choice of axis serves reading and writing. Any value but 0
    // and 1 picks z.
    static float& Axis(Vector3& v, uint8_t a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

    Vector3 ReadVector() const {
        switch (property) {
            case TransformProperty::Position:
                return target->Position();
            case TransformProperty::LocalPosition:
                return target->LocalPosition();
            case TransformProperty::LocalScale:
                return target->LocalScale();
            case TransformProperty::EulerAngles:
                return target->EulerAngles();
            case TransformProperty::LocalEulerAngles:
                return target->LocalEulerAngles();
        }
        return {};
    }
    void WriteVector(const Vector3& v) {
        switch (property) {
            case TransformProperty::Position:
                target->SetPosition(v);
                return;
            case TransformProperty::LocalPosition:
                target->SetLocalPosition(v);
                return;
            case TransformProperty::LocalScale:
                target->SetLocalScale(v);
                return;
            case TransformProperty::EulerAngles:
                target->SetEulerAngles(v);
                return;
            case TransformProperty::LocalEulerAngles:
                target->SetLocalEulerAngles(v);
                return;
        }
    }
    T Read() const {
        if constexpr (std::is_same_v<T, float>) {
            Vector3 v = ReadVector();
            return Axis(v, axis);
        } else {
            return ReadVector();
        }
    }
    // For one axis the whole vector is read again at each write, so MoveX and MoveY tweens can run
    // on one transform together without undoing each other.
    void Write(const T& value) {
        if constexpr (std::is_same_v<T, float>) {
            // The other axes stay as they are.
            Vector3 p = ReadVector();
            Axis(p, axis) = value;
            WriteVector(p);
        } else {
            WriteVector(value);
        }
    }

    // The start is taken here and not when the core is made, so whatever moved the target in
    // between counts. Angles are adjusted here too, as the shortest way depends on that start.
    void Startup() override {
        start = Read();
        if constexpr (!std::is_same_v<T, float>) {
            if (shortestWay) {
                ShortestAngles(start, end);
            }
        }
    }
    void Evaluate(float e, double /*t*/, int64_t loop, bool /*quiet*/) override {
        Write(LoopValue(start, end, e, loopType, loop));
    }

  protected:
    void GotoImpl(double pos, bool quiet) override { GotoAs(*this, pos, quiet); }
};

void ShakeCore::GotoImpl(double pos, bool quiet) {
    GotoAs(*this, pos, quiet);
}

// Builds the path of offsets once: points evenly spaced in progress, which Evaluate joins with
// straight lines. capture stores the pose that the offsets are applied to.
void ShakeCore::Startup() {
    capture();
    ShakeRandom random(options.seed);
    // Vibrato is swings per unit of duration: 10 over 0.5 gives 5 segments and 6 points. At least
    // 2 segments leave one inner point to swing to, even when the duration is zero.
    int count = std::max(2, int(std::lround(double(options.vibrato) * duration)));
    // The loop fills only 1 to count - 1; the first and last points stay zero, so the shake leaves
    // from and returns to the start pose.
    points.assign(size_t(count) + 1, Vector3::Zero());
    Vector3 direction = random.Direction();
    for (int i = 1; i < count; ++i) {
        // Swing back roughly the other way, off by up to `randomness` degrees.
        Quaternion turn =
            Quaternion::AngleAxis(random.Signed() * options.randomness, random.Direction());
        direction = (turn * -direction).Normalized();
        // With 5 segments the fade gives 0.8, 0.6, 0.4 and 0.2 for the inner points.
        float amplitude = options.fadeOut ? 1.0f - float(i) / float(count) : 1.0f;
        points[size_t(i)] = Vector3::Scale(direction, options.strength) * amplitude;
    }
}

void ShakeCore::Evaluate(float e, double /*t*/, int64_t /*loop*/, bool /*quiet*/) {
    if (e <= 0.0f || e >= 1.0f || points.size() < 2) {
        apply(Vector3::Zero());  // exactly the value at the start
        return;
    }
    // With 6 points, e = 0.5 gives segment 2.5: halfway from point 2 to point 3.
    float segment = e * float(points.size() - 1);
    // For e just under 1 the product can round up to the last index; the clamp keeps i + 1 inside
    // the list, and f then becomes 1.
    size_t i = std::min(size_t(segment), points.size() - 2);
    float f = segment - float(i);
    apply(Vector3::LerpUnclamped(points[i], points[i + 1], f));
}

}  // namespace detail

namespace {
// T follows from the end value: a Vector3 drives the whole property, a float one axis. Callers set
// axis or shortestWay on the result before Add.
template <class T>
std::shared_ptr<detail::TransformCore<T>> MakeTransformCore(Transform& target,
                                                            detail::TransformProperty property,
                                                            T endValue, float duration) {
    auto c = std::make_shared<detail::TransformCore<T>>();
    c->owner = Owner(target.gameObject());
    c->target = &target;
    c->property = property;
    c->end = endValue;
    c->duration = std::max(0.0f, duration);
    return c;
}
}  // namespace

Tween TweenManager::Move(Transform& target, const Vector3& position, float duration) {
    return Add(MakeTransformCore(target, detail::TransformProperty::Position, position, duration));
}

Tween TweenManager::LocalMove(Transform& target, const Vector3& localPosition, float duration) {
    return Add(MakeTransformCore(target, detail::TransformProperty::LocalPosition, localPosition,
                                 duration));
}

#define BH_AXIS_TWEEN(Name, Axis, Property)                                                       \
    Tween TweenManager::Name(Transform& target, float value, float duration) {                    \
        auto c = MakeTransformCore(target, detail::TransformProperty::Property, value, duration); \
        c->axis = Axis;                                                                           \
        return Add(std::move(c));                                                                 \
    }
BH_AXIS_TWEEN(MoveX, 0, Position)
BH_AXIS_TWEEN(MoveY, 1, Position)
BH_AXIS_TWEEN(MoveZ, 2, Position)
BH_AXIS_TWEEN(LocalMoveX, 0, LocalPosition)
BH_AXIS_TWEEN(LocalMoveY, 1, LocalPosition)
BH_AXIS_TWEEN(LocalMoveZ, 2, LocalPosition)
#undef BH_AXIS_TWEEN

Tween TweenManager::Scale(Transform& target, const Vector3& localScale, float duration) {
    return Add(
        MakeTransformCore(target, detail::TransformProperty::LocalScale, localScale, duration));
}

Tween TweenManager::Scale(Transform& target, float uniformScale, float duration) {
    return Scale(target, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}

Tween TweenManager::Rotate(Transform& target, const Vector3& eulerAngles, float duration,
                           RotateMode mode) {
    auto c =
        MakeTransformCore(target, detail::TransformProperty::EulerAngles, eulerAngles, duration);
    // Other modes keep the angles as given: from 0 to 360 is a full turn, while Fast finds a
    // difference of 0 and does not move.
    c->shortestWay = mode == RotateMode::Fast;
    return Add(std::move(c));
}

Tween TweenManager::LocalRotate(Transform& target, const Vector3& localEulerAngles, float duration,
                                RotateMode mode) {
    auto c = MakeTransformCore(target, detail::TransformProperty::LocalEulerAngles,
                               localEulerAngles, duration);
    c->shortestWay = mode == RotateMode::Fast;
    return Add(std::move(c));
}

Tween TweenManager::Shake(Transform& target, float duration, const ShakeOptions& options,
                          bool rotation) {
    auto c = std::make_shared<detail::ShakeCore>();
    c->owner = Owner(target.gameObject());
    c->duration = std::max(0.0f, duration);
    // ShakeCore spaces its points evenly over e, so linear easing keeps the swings evenly spaced
    // in time.
    c->ease = Ease::Linear;
    c->options = options;
    Transform* t = &target;
    if (rotation) {
        // Shared by both lambdas, since it must outlive this function: capture fills it at Startup
        // and apply reads it afterwards.
        auto start = std::make_shared<Quaternion>();
        c->capture = [t, start] { *start = t->LocalRotation(); };
        c->apply = [t, start](const Vector3& offset) {
            // A zero offset writes the captured rotation itself, with no rounding from a product.
            // Others multiply on the right, so the shake turns about the object's own axes.
            t->SetLocalRotation(offset == Vector3::Zero() ? *start
                                                          : *start * Quaternion::Euler(offset));
        };
    } else {
        auto start = std::make_shared<Vector3>();
        c->capture = [t, start] { *start = t->LocalPosition(); };
        c->apply = [t, start](const Vector3& offset) { t->SetLocalPosition(*start + offset); };
    }
    return Add(std::move(c));
}

Tween TweenManager::ShakePosition(Transform& target, float duration, const ShakeOptions& options) {
    return Shake(target, duration, options, false);
}

Tween TweenManager::ShakeRotation(Transform& target, float duration, const ShakeOptions& options) {
    return Shake(target, duration, options, true);
}

}  // namespace bh
