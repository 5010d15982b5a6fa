// Tweens: animated changes of transforms and of any value reachable through a getter and a
// setter, with eases, loops, delays, callbacks and sequences. The TweenManager advances them in
// phase 6 of the frame (see engine.h).
//
// Owns: every tween and sequence (handles are weak: a stale handle is a no-op).
// Rules:
//  - Every tween has an owner: a transform tween belongs to the transform's GameObject, value
//    tweens and sequences to the owner they are given (or Owner::ProcessWide()). The owner is
//    checked before every update and every control call; once it is destroyed (from the Destroy
//    call on) the tween is dropped silently: no further value is set and no callback runs. A
//    sequence is dropped when its own owner or the owner of any tween inside it dies.
//  - A tween created outside the manager's tick is first advanced by the next tick (with that
//    frame's delta); one created during the tick (from a tween callback) starts in the next tick.
//    Killing a tween, even the running one, from a callback is safe.
//  - The start value is read when the tween starts (after its delay; inside a sequence, when the
//    sequence reaches it), so tweens of one property chain naturally.
//  - End values are exact: at completion the end value itself is assigned (after an even number
//    of yoyo loops, the start value). Zero duration means "set now": the next update assigns the
//    final value and fires OnStart, OnUpdate and OnComplete once.
//  - Completed tweens are killed (OnKill) unless SetAutoKill(false); infinite loops (-1) never
//    complete, and Complete() ignores them.
//  - Default eases: OutQuad for tweens, Linear for shakes and sequences.
//  - A tween appended to a sequence is driven by it: configure it before appending; its own
//    control calls (Kill, Pause, ...) are ignored, infinite loops count as one. Sequences cannot
//    be changed once they have started.
//  - OnStart fires once, the first time the tween starts after its delay; Rewind and Restart do
//    not fire callbacks of their own (Restart plays the tween again, delay included).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/async.h"
#include "platform/math.h"

namespace bh {

struct Time;
class Transform;

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for t in [0, 1] (clamped); exactly 0 at 0 and exactly 1 at 1.
float EaseValue(Ease ease, float t);

enum class LoopType : uint8_t {
    Restart,      // every loop runs from the start to the end
    Yoyo,         // every other loop runs backwards
    Incremental,  // every loop continues from where the last one ended
};

// How rotations choose their path: the shortest way round per axis, or the given angles as they
// stand (turns of more than 360 degrees).
enum class RotateMode { Fast, FastBeyond360 };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A curve through keyframes with cubic Hermite segments; constant outside its first and last key.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line (tangents set to the slope).
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }

  private:
    std::vector<Keyframe> keys_;  // sorted by time
};

// Options of a shake. The offsets follow from `seed`, so a shake repeats exactly.
struct ShakeOptions {
    Vector3 strength{1, 1, 1};  // largest offset per axis (units, or degrees for rotation)
    int vibrato = 10;           // direction changes per second
    float randomness = 90;      // degrees a direction may deviate from the reversal of the last
    bool fadeOut = true;        // the amplitude falls to zero over the duration
    uint64_t seed = 1;
};

namespace detail {
struct TweenCore;
struct SequenceCore;
}  // namespace detail

class TweenManager;

// The controls every tween and sequence offers. Holds a weak reference: everything is a no-op
// once the tween is gone.
class TweenBase {
  public:
    void Kill(bool complete = false);
    void Pause();
    void Play();
    // Back to the start (delay included), paused; no callbacks.
    void Rewind();
    // Back to the start (delay included) and playing.
    void Restart();
    // Jumps to the end (fires OnComplete); ignored for infinite loops.
    void Complete();
    bool IsActive() const;   // not killed
    bool IsPlaying() const;  // active, not paused and not complete
    bool IsComplete() const;
    // Length of one loop, or of all loops with the delay (infinite: a negative number).
    float Duration(bool includeLoopsAndDelay = false) const;

  protected:
    TweenBase() = default;
    explicit TweenBase(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> Lock() const { return core_.lock(); }
    void DoSetEase(Ease ease);
    void DoSetEase(std::function<float(float)> ease);
    void DoSetCurve(const AnimationCurve& curve);
    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetUpdate(bool unscaled);
    void DoSetAutoKill(bool autoKill);
    void DoOnStart(std::function<void()> fn);
    void DoOnUpdate(std::function<void()> fn);
    void DoOnComplete(std::function<void()> fn);
    void DoOnKill(std::function<void()> fn);

    friend class Sequence;
    std::weak_ptr<detail::TweenCore> core_;
};

// Fluent setters that return the handle's own type.
template <class Self>
class TweenApi : public TweenBase {
  public:
    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return Me();
    }
    Self& SetEase(const AnimationCurve& curve) {
        DoSetCurve(curve);
        return Me();
    }
    Self& SetEase(std::function<float(float)> ease) {
        DoSetEase(std::move(ease));
        return Me();
    }
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return Me();
    }
    // loops: the number of runs, -1 for infinite.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return Me();
    }
    // true: unscaled time (runs on at timeScale 0).
    Self& SetUpdate(bool unscaled) {
        DoSetUpdate(unscaled);
        return Me();
    }
    Self& SetAutoKill(bool autoKill) {
        DoSetAutoKill(autoKill);
        return Me();
    }
    Self& OnStart(std::function<void()> fn) {
        DoOnStart(std::move(fn));
        return Me();
    }
    Self& OnUpdate(std::function<void()> fn) {
        DoOnUpdate(std::move(fn));
        return Me();
    }
    Self& OnComplete(std::function<void()> fn) {
        DoOnComplete(std::move(fn));
        return Me();
    }
    Self& OnKill(std::function<void()> fn) {
        DoOnKill(std::move(fn));
        return Me();
    }

  protected:
    TweenApi() = default;
    explicit TweenApi(std::weak_ptr<detail::TweenCore> core) : TweenBase(std::move(core)) {}

  private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public TweenApi<Tween> {
  public:
    Tween() = default;

  private:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenApi(std::move(core)) {}
};

// Tweens, intervals and callbacks on one timeline. A sequence is itself a tween (loops, ease,
// delay, callbacks) and can be nested in another.
class Sequence : public TweenApi<Sequence> {
  public:
    Sequence() = default;
    // After everything added so far.
    Sequence& Append(const TweenBase& tween);
    // At the same time as the last item added.
    Sequence& Join(const TweenBase& tween);
    // At `atSeconds` from the start of the sequence.
    Sequence& Insert(float atSeconds, const TweenBase& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  private:
    friend class TweenManager;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenApi(std::move(core)) {}
    std::shared_ptr<detail::SequenceCore> LockSequence() const;
};

class TweenManager {
  public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Transform tweens; each belongs to the transform's GameObject.
    Tween Move(Transform& target, const Vector3& position, float duration);
    Tween LocalMove(Transform& target, const Vector3& localPosition, float duration);
    Tween MoveX(Transform& target, float x, float duration);
    Tween MoveY(Transform& target, float y, float duration);
    Tween MoveZ(Transform& target, float z, float duration);
    Tween LocalMoveX(Transform& target, float x, float duration);
    Tween LocalMoveY(Transform& target, float y, float duration);
    Tween LocalMoveZ(Transform& target, float z, float duration);
    Tween Scale(Transform& target, const Vector3& localScale, float duration);
    Tween Scale(Transform& target, float uniformScale, float duration);
    Tween Rotate(Transform& target, const Vector3& eulerAngles, float duration,
                 RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& target, const Vector3& localEulerAngles, float duration,
                      RotateMode mode = RotateMode::Fast);
    // Shakes the local position / local rotation around its value at the start and ends on it.
    Tween ShakePosition(Transform& target, float duration, const ShakeOptions& options = {});
    Tween ShakeRotation(Transform& target, float duration, const ShakeOptions& options = {});

    // A float property (an alpha, a width) through a getter and a setter.
    Tween Fade(Owner owner, std::function<float()> getter, std::function<void(float)> setter,
               float endValue, float duration);
    Tween Width(Owner owner, std::function<float()> getter, std::function<void(float)> setter,
                float endValue, float duration);
    // Any float, Vector3 or Color value through a getter and a setter.
    template <class T>
    Tween Value(Owner owner, std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        static_assert(
            std::is_same_v<T, float> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
            "value tweens animate float, Vector3 or Color");
        return MakeValue(std::move(owner), std::move(getter), std::move(setter), endValue,
                         duration);
    }

    Sequence CreateSequence(Owner owner);

    // Kills the tweens and sequences owned by `owner` (completing them first when asked).
    void KillTweensOf(const Owner& owner, bool complete = false);

    // Advances every tween by the frame's scaled or unscaled delta.
    void Tick(const Time& time);

    // Tweens and sequences alive at the top level (not those inside sequences).
    size_t ActiveCount() const;
    // Tweens and sequences made so far (a caller compares two readings: none made in between).
    uint64_t MadeCount() const { return made_; }

  private:
    Tween MakeValue(Owner owner, std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    Tween MakeValue(Owner owner, std::function<Vector3()> getter,
                    std::function<void(Vector3)> setter, Vector3 endValue, float duration);
    Tween MakeValue(Owner owner, std::function<Color()> getter, std::function<void(Color)> setter,
                    Color endValue, float duration);
    Tween Shake(Transform& target, float duration, const ShakeOptions& options, bool rotation);
    Tween Add(std::shared_ptr<detail::TweenCore> core);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    int ticking_ = 0;       // depth of Tick calls (a callback may tick again)
    uint64_t sweptAt_ = 0;  // the count of tweens that left the top level at the last sweep
    uint64_t made_ = 0;
};

}  // namespace bh
