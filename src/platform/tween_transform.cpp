// Transform tweens and shakes. Apart from tween.cpp so the rest of the library does not depend on
// the scene's implementation.
#include <cmath>

#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/tween_core.h"

namespace bh {

namespace {

template <class T>
std::shared_ptr<detail::ValueCore<T>> TransformCore(Transform& target, std::function<T()> getter,
                                                    std::function<void(T)> setter, T endValue,
                                                    float duration) {
    auto c = std::make_shared<detail::ValueCore<T>>();
    c->owner = Owner(target.gameObject());
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->end = endValue;
    c->duration = std::max(0.0f, duration);
    return c;
}

// Turns the end angles into the shortest way round from the start, per axis.
void ShortestAngles(const Vector3& start, Vector3& end) {
    end = {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
           start.z + Mathf::DeltaAngle(start.z, end.z)};
}

// A small seeded generator of our own, so shakes repeat on every platform.
class ShakeRandom {
  public:
    explicit ShakeRandom(uint64_t seed) : state_(seed) {}
    // [-1, 1]
    float Signed() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return float(z >> 40) * (2.0f / 16777216.0f) - 1.0f;
    }
    Vector3 Direction() {
        for (int i = 0; i < 16; ++i) {
            Vector3 v{Signed(), Signed(), Signed()};
            if (v.SqrMagnitude() > 0.01f && v.SqrMagnitude() <= 1.0f) {
                return v.Normalized();
            }
        }
        return Vector3::Right();
    }

  private:
    uint64_t state_;
};

}  // namespace

namespace detail {

void ShakeCore::Startup() {
    capture();
    ShakeRandom random(options.seed);
    int count = std::max(2, int(std::lround(double(options.vibrato) * duration)));
    points.assign(size_t(count) + 1, Vector3::Zero());
    Vector3 direction = random.Direction();
    for (int i = 1; i < count; ++i) {
        // Swing back roughly the other way, off by up to `randomness` degrees.
        Quaternion turn =
            Quaternion::AngleAxis(random.Signed() * options.randomness, random.Direction());
        direction = (turn * -direction).Normalized();
        float amplitude = options.fadeOut ? 1.0f - float(i) / float(count) : 1.0f;
        points[size_t(i)] = Vector3::Scale(direction, options.strength) * amplitude;
    }
}

void ShakeCore::Evaluate(float e, double /*t*/, int64_t /*loop*/, bool /*quiet*/) {
    if (e <= 0.0f || e >= 1.0f || points.size() < 2) {
        apply(Vector3::Zero());  // exactly the value at the start
        return;
    }
    float segment = e * float(points.size() - 1);
    size_t i = std::min(size_t(segment), points.size() - 2);
    float f = segment - float(i);
    apply(Vector3::LerpUnclamped(points[i], points[i + 1], f));
}

}  // namespace detail

Tween TweenManager::Move(Transform& target, const Vector3& position, float duration) {
    Transform* t = &target;
    return Add(TransformCore<Vector3>(
        target, [t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, position,
        duration));
}

Tween TweenManager::LocalMove(Transform& target, const Vector3& localPosition, float duration) {
    Transform* t = &target;
    return Add(TransformCore<Vector3>(
        target, [t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
        localPosition, duration));
}

namespace {
// One axis of a position: getter and setter that leave the other axes as they are.
template <float Vector3::*Axis>
std::pair<std::function<float()>, std::function<void(float)>> AxisAccess(Transform* t, bool local) {
    if (local) {
        return {[t] { return t->LocalPosition().*Axis; },
                [t](float v) {
                    Vector3 p = t->LocalPosition();
                    p.*Axis = v;
                    t->SetLocalPosition(p);
                }};
    }
    return {[t] { return t->Position().*Axis; },
            [t](float v) {
                Vector3 p = t->Position();
                p.*Axis = v;
                t->SetPosition(p);
            }};
}
}  // namespace

#define BH_AXIS_TWEEN(Name, Axis, Local)                                                           \
    Tween TweenManager::Name(Transform& target, float value, float duration) {                     \
        auto [get, set] = AxisAccess<&Vector3::Axis>(&target, Local);                              \
        return Add(TransformCore<float>(target, std::move(get), std::move(set), value, duration)); \
    }
BH_AXIS_TWEEN(MoveX, x, false)
BH_AXIS_TWEEN(MoveY, y, false)
BH_AXIS_TWEEN(MoveZ, z, false)
BH_AXIS_TWEEN(LocalMoveX, x, true)
BH_AXIS_TWEEN(LocalMoveY, y, true)
BH_AXIS_TWEEN(LocalMoveZ, z, true)
#undef BH_AXIS_TWEEN

Tween TweenManager::Scale(Transform& target, const Vector3& localScale, float duration) {
    Transform* t = &target;
    return Add(TransformCore<Vector3>(
        target, [t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
        localScale, duration));
}

Tween TweenManager::Scale(Transform& target, float uniformScale, float duration) {
    return Scale(target, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}

Tween TweenManager::Rotate(Transform& target, const Vector3& eulerAngles, float duration,
                           RotateMode mode) {
    Transform* t = &target;
    auto c = TransformCore<Vector3>(
        target, [t] { return t->EulerAngles(); }, [t](Vector3 v) { t->SetEulerAngles(v); },
        eulerAngles, duration);
    if (mode == RotateMode::Fast) {
        c->onStartup = ShortestAngles;
    }
    return Add(std::move(c));
}

Tween TweenManager::LocalRotate(Transform& target, const Vector3& localEulerAngles, float duration,
                                RotateMode mode) {
    Transform* t = &target;
    auto c = TransformCore<Vector3>(
        target, [t] { return t->LocalEulerAngles(); },
        [t](Vector3 v) { t->SetLocalEulerAngles(v); }, localEulerAngles, duration);
    if (mode == RotateMode::Fast) {
        c->onStartup = ShortestAngles;
    }
    return Add(std::move(c));
}

Tween TweenManager::Shake(Transform& target, float duration, const ShakeOptions& options,
                          bool rotation) {
    auto c = std::make_shared<detail::ShakeCore>();
    c->owner = Owner(target.gameObject());
    c->duration = std::max(0.0f, duration);
    c->ease = Ease::Linear;
    c->options = options;
    Transform* t = &target;
    if (rotation) {
        auto start = std::make_shared<Quaternion>();
        c->capture = [t, start] { *start = t->LocalRotation(); };
        c->apply = [t, start](const Vector3& offset) {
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
