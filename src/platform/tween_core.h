// Inside the tween library: the state of one tween and of a sequence. Only tween*.cpp include
// this; game code uses tween.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async.h"
#include "platform/tween.h"

namespace bh::detail {

// Float frame times summed in doubles: a tween due "now" must not slip a frame.
inline constexpr double kTimeEpsilon = 1e-6;

inline float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) {
        return n1 * t * t;
    }
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// EaseValue's body, inline so a tween's step does not call out for its ease.
[[gnu::always_inline]] inline float Eased(Ease ease, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    constexpr float pi = Mathf::PI;
    constexpr float c1 = 1.70158f;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) +
                          2.0f) /
                             2.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

// The end points are assigned as they stand, so end values are exact.
inline float LerpExact(float a, float b, float e) {
    return e == 0.0f ? a : e == 1.0f ? b : a + (b - a) * e;
}
inline Vector3 LerpExact(const Vector3& a, const Vector3& b, float e) {
    return e == 0.0f ? a : e == 1.0f ? b : a + (b - a) * e;
}
inline Color LerpExact(const Color& a, const Color& b, float e) {
    if (e == 0.0f) {
        return a;
    }
    if (e == 1.0f) {
        return b;
    }
    return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e,
            a.a + (b.a - a.a) * e};
}
// The change of one loop, `loops` times over (incremental loops).
inline float LoopOffset(float a, float b, float loops) {
    return (b - a) * loops;
}
inline Vector3 LoopOffset(const Vector3& a, const Vector3& b, float loops) {
    return (b - a) * loops;
}
inline Color LoopOffset(const Color& a, const Color& b, float loops) {
    return {(b.r - a.r) * loops, (b.g - a.g) * loops, (b.b - a.b) * loops, (b.a - a.a) * loops};
}
inline float Plus(float a, float b) {
    return a + b;
}
inline Vector3 Plus(const Vector3& a, const Vector3& b) {
    return a + b;
}
inline Color Plus(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
// The value of loop `loop` at eased fraction `e`.
template <class T>
T LoopValue(const T& start, const T& end, float e, LoopType loopType, int64_t loop) {
    T value = LerpExact(start, end, e);
    if (loopType == LoopType::Incremental && loop > 0) {
        value = Plus(value, LoopOffset(start, end, float(loop)));
    }
    return value;
}

// Counts the tweens that left the top level (killed, or put in a sequence), so a manager sweeps
// its list only after one did. Main thread only, like the tweens.
inline uint64_t gTopLevelLeaves = 0;

// What few tweens have: callbacks and a custom ease. Kept apart, so a step of a tween without
// them reads only the record's first lines; made on first use and never replaced, so a running
// callback stays where it is.
struct TweenExtras {
    // At most one of the two replaces `ease`.
    std::function<float(float)> customEase;
    std::optional<AnimationCurve> curve;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
};

// Aligned to a cache line: what a step reads fills the first line and the start of the next.
struct alignas(64) TweenCore {
    virtual ~TweenCore() = default;

    // Read by every step, together. Configuration:
    double delay = 0;
    double duration = 0;
    // State:
    double delayElapsed = 0;
    double position = 0;  // time since the end of the delay, over all loops
    uint64_t stamp = 0;   // changes with every Goto, so a callback's own Goto wins
    // Configuration:
    int loops = 1;  // -1: infinite
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool autoKill = true;
    bool hasItems = false;      // a sequence: the owners of its tweens count too
    bool customEasing = false;  // extras hold the ease (a curve or a function)
    // State:
    bool started = false;
    bool playing = true;
    bool completed = false;
    bool killed = false;
    bool nested = false;  // driven by a sequence
    Owner owner = Owner::ProcessWide();
    std::unique_ptr<TweenExtras> extras;  // null: no callback, the plain ease

    TweenExtras& Extras() {
        if (!extras) {
            extras = std::make_unique<TweenExtras>();
        }
        return *extras;
    }
    // After the ease was set: whether the extras now hold it.
    void EasingChanged() { customEasing = extras && (extras->curve || extras->customEase); }

    bool Infinite() const { return loops < 0 && duration > 0; }
    double Total() const {
        if (duration <= 0) {
            return 0;
        }
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
    double FullDuration() const { return delay + Total(); }

    bool OwnersAlive() const { return owner.Alive() && (!hasItems || ItemOwnersAlive()); }
    virtual bool ItemOwnersAlive() const { return true; }
    // Reads the start value (first start only).
    virtual void Startup() {}
    // Shows the tween at eased fraction `e` (plain fraction `t`) of loop `loop`.
    virtual void Evaluate(float e, double t, int64_t loop, bool quiet) = 0;

    // Moves to `pos` (time after the delay). quiet: no callbacks (rewind).
    void Goto(double pos, bool quiet = false) { GotoImpl(pos, quiet); }
    // Moves to a time that counts the delay too (used by sequences).
    void GotoLocal(double local, bool quiet);
    void Advance(double dt) {
        if (killed || !playing || completed) {
            return;
        }
        if (delayElapsed < delay) {
            delayElapsed += dt;
            if (delayElapsed + kTimeEpsilon < delay) {
                return;
            }
            dt = std::max(0.0, delayElapsed - delay);
            delayElapsed = delay;
        }
        Goto(position + dt);
    }
    void DoKill();
    bool HasCustomEase() const { return customEasing; }
    [[gnu::always_inline]] float EaseAt(float t) const {
        if (!customEasing) {
            return Eased(ease, t);
        }
        if (extras->curve) {
            return extras->curve->Evaluate(t);
        }
        return extras->customEase(t);
    }
    // The callback, or null.
    std::function<void()>* Hook(std::function<void()> TweenExtras::*which) {
        return extras && extras.get()->*which ? &(extras.get()->*which) : nullptr;
    }

  protected:
    // Each kind of tween runs GotoAs with its own type, so its Startup and Evaluate are called
    // directly.
    virtual void GotoImpl(double pos, bool quiet) = 0;
};

// The timeline of one tween: where `pos` falls (loop, fraction, direction), the start on the
// first move, the value, then OnUpdate and, at the end, OnComplete and the kill. A callback that
// kills or moves the tween ends this move.
template <class Core>
[[gnu::always_inline]] inline void GotoAs(Core& c, double pos, bool quiet) {
    if (c.killed) {
        return;
    }
    const uint64_t my = ++c.stamp;
    auto moved = [&] { return c.killed || c.stamp != my; };
    const double total = c.Total();
    const bool finite = !c.Infinite();
    pos = std::max(0.0, pos);
    if (finite && pos + kTimeEpsilon >= total) {
        pos = total;
    }
    if (!c.started) {
        c.started = true;
        c.Core::Startup();
        if (auto* onStart = c.Hook(&TweenExtras::onStart); onStart && !quiet) {
            (*onStart)();
            if (moved()) {
                return;
            }
        }
    }
    const bool atEnd = finite && pos >= total;
    if (!atEnd) {
        c.completed = false;
    }
    c.position = pos;
    int64_t loop = 0;
    double t = 1;
    if (atEnd) {
        loop = std::max(c.loops, 1) - 1;
    } else {
        loop = int64_t(std::floor(pos / c.duration));
        t = (pos - double(loop) * c.duration) / c.duration;
    }
    const bool backward = c.loopType == LoopType::Yoyo && loop % 2 == 1;
    const double directed = backward ? 1.0 - t : t;
    c.Core::Evaluate(c.EaseAt(float(directed)), directed, loop, quiet);
    if (moved()) {
        return;
    }
    if (auto* onUpdate = c.Hook(&TweenExtras::onUpdate); onUpdate && !quiet) {
        (*onUpdate)();
        if (moved()) {
            return;
        }
    }
    if (atEnd && !c.completed) {
        c.completed = true;
        if (auto* onComplete = c.Hook(&TweenExtras::onComplete); onComplete && !quiet) {
            (*onComplete)();
            if (moved()) {
                return;
            }
        }
        if (c.autoKill && !c.nested) {
            c.DoKill();
        }
    }
}

struct SequenceCore final : TweenCore {
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
        double lastLocal = -1;  // -1: not reached
    };
    std::vector<Item> items;
    double lastStart = 0;
    double seqPos = 0;
    int64_t lastLoop = 0;

    SequenceCore() {
        ease = Ease::Linear;
        hasItems = true;
    }
    bool ItemOwnersAlive() const override;
    void Evaluate(float e, double t, int64_t loop, bool quiet) override;
    // false when a callback killed or moved the sequence
    bool MoveTo(double p, bool quiet, uint64_t stamp);
    bool Reset(uint64_t stamp);
    bool CanChange() const { return !started && !killed; }
    void Add(double at, std::shared_ptr<TweenCore> tween, std::function<void()> callback);

  protected:
    void GotoImpl(double pos, bool quiet) override;
};

// A value reached through a getter and a setter.
template <class T>
struct ValueCore final : TweenCore {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};

    void Startup() override { start = getter(); }
    void Evaluate(float e, double /*t*/, int64_t loop, bool /*quiet*/) override {
        setter(LoopValue(start, end, e, loopType, loop));
    }

  protected:
    void GotoImpl(double pos, bool quiet) override;
};

// Offsets around the value at the start, ending on it.
struct ShakeCore final : TweenCore {
    ShakeOptions options;
    std::function<void()> capture;                     // reads the value at the start
    std::function<void(const Vector3& offset)> apply;  // zero offset: the value at the start
    std::vector<Vector3> points;

    void Startup() override;
    void Evaluate(float e, double t, int64_t loop, bool quiet) override;

  protected:
    void GotoImpl(double pos, bool quiet) override;
};

}  // namespace bh::detail
