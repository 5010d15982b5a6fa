// Inside the tween library: the state of one tween and of a sequence. Only tween*.cpp include
// this; game code uses tween.h.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/async.h"
#include "platform/tween.h"

namespace bh::detail {

struct TweenCore {
    virtual ~TweenCore() = default;

    // Configuration.
    double delay = 0;
    double duration = 0;
    int loops = 1;  // -1: infinite
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    Ease ease = Ease::OutQuad;
    std::function<float(float)> customEase;
    Owner owner = Owner::ProcessWide();
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // State.
    double delayElapsed = 0;
    double position = 0;  // time since the end of the delay, over all loops
    bool started = false;
    bool playing = true;
    bool completed = false;
    bool killed = false;
    bool nested = false;  // driven by a sequence
    uint64_t stamp = 0;   // changes with every Goto, so a callback's own Goto wins

    bool Infinite() const { return loops < 0 && duration > 0; }
    double Total() const {
        if (duration <= 0) {
            return 0;
        }
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
    double FullDuration() const { return delay + Total(); }

    virtual bool OwnersAlive() const { return owner.Alive(); }
    // Reads the start value (first start only).
    virtual void Startup() {}
    // Shows the tween at eased fraction `e` (plain fraction `t`) of loop `loop`.
    virtual void Evaluate(float e, double t, int64_t loop, bool quiet) = 0;

    // Moves to `pos` (time after the delay). quiet: no callbacks (rewind).
    void Goto(double pos, bool quiet = false);
    // Moves to a time that counts the delay too (used by sequences).
    void GotoLocal(double local, bool quiet);
    void Advance(double dt);
    void DoKill();
    float EaseAt(float t) const { return customEase ? customEase(t) : EaseValue(ease, t); }
};

struct SequenceCore : TweenCore {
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

    SequenceCore() { ease = Ease::Linear; }
    bool OwnersAlive() const override;
    void Evaluate(float e, double t, int64_t loop, bool quiet) override;
    // false when a callback killed or moved the sequence
    bool MoveTo(double p, bool quiet, uint64_t stamp);
    bool Reset(uint64_t stamp);
    bool CanChange() const { return !started && !killed; }
    void Add(double at, std::shared_ptr<TweenCore> tween, std::function<void()> callback);
};

// A value reached through a getter and a setter.
template <class T>
struct ValueCore : TweenCore {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};
    // Adjusts the end after the start was read (shortest-way rotations).
    std::function<void(const T& start, T& end)> onStartup;

    void Startup() override {
        start = getter();
        if (onStartup) {
            onStartup(start, end);
        }
    }
    void Evaluate(float e, double t, int64_t loop, bool quiet) override;
};

// Offsets around the value at the start, ending on it.
struct ShakeCore : TweenCore {
    ShakeOptions options;
    std::function<void()> capture;                     // reads the value at the start
    std::function<void(const Vector3& offset)> apply;  // zero offset: the value at the start
    std::vector<Vector3> points;

    void Startup() override;
    void Evaluate(float e, double t, int64_t loop, bool quiet) override;
};

}  // namespace bh::detail
