/*
 * Checks tween timing, easing, looping, callbacks, ownership and sequences, first on plain values
 * and then on real transforms. TweenTest feeds a hand-filled Time to its own TweenManager, mostly
 * in steps of 0.25 s, which lets values such as 2.5 be compared exactly. Setters write into local
 * variables and Note callbacks append to a shared call log, so both the values and the order of
 * events can be checked. TransformTweenTest instead ticks a harness engine and uses that engine's
 * manager, so the owners are scene objects that can be destroyed.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/probe.h"
#include "platform/scene.h"

namespace bh {
namespace {

// Frames of a quarter second keep the expected values exact.
constexpr float kDt = 0.25f;

class TweenTest : public ::testing::Test {
  protected:
    // Fills in both deltas the way a frame would: the unscaled one stays 0.25, the scaled one
    // follows timeScale, so at timeScale 0 scaled tweens get 0 while unscaled ones keep moving.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++time.frameCount;
            time.unscaledDeltaTime = kDt;
            time.deltaTime = kDt * time.timeScale;
            tweens.Tick(time);
        }
    }
    // The control block points at the fixture's stub and starts out live. A test ends the owner by
    // setting destroyPending or clearing object; the stub itself is untouched and can serve
    // several owners.
    std::shared_ptr<detail::ObjectControl> MakeOwner() {
        auto c = std::make_shared<detail::ObjectControl>();
        c->object = &stub;
        return c;
    }
    // A float property with a call log.
    Tween ValueOf(float& v, float end, float duration, Owner owner = Owner::ProcessWide()) {
        // Getter and setter hold v by reference, so v must outlive the tween or the tween must be
        // killed first. The start value is not passed in; it comes from the getter.
        return tweens.Value<float>(
            owner, [&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }

    // Any live object will do as the control block's object.
    struct Stub : Object {};
    Stub stub;
    Time time;
    TweenManager tweens;
    std::vector<std::string> calls;
};

TEST_F(TweenTest, ValueTweenTimelineAndCallbacks) {
    float v = 0;
    Tween t = ValueOf(v, 10, 1)
                  .SetEase(Ease::Linear)
                  .OnStart(Note("start"))
                  .OnUpdate(Note("update"))
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    EXPECT_EQ(v, 0);  // nothing before the first tick
    std::vector<float> values;
    for (int i = 0; i < 5; ++i) {
        Step();
        values.push_back(v);
    }
    // A linear run from 0 to 10 gains 2.5 a tick and ends on the fourth; the fifth tick finds the
    // tween gone and leaves v alone.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5, 7.5f, 10, 10}));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "update", "update",
                                               "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    t.Restart();  // stale handle: no-op
    Step();
    EXPECT_EQ(v, 10);
}

TEST_F(TweenTest, EveryEaseStartsAndEndsExactly) {
    const Ease eases[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                          Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                          Ease::OutCubic,  Ease::InOutCubic, Ease::InBack,    Ease::OutBack,
                          Ease::InOutBack, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce};
    for (Ease ease : eases) {
        SCOPED_TRACE(int(ease));
        EXPECT_EQ(EaseValue(ease, 0), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f);
        // Continuous at the end: just before 1 the value is close to 1.
        EXPECT_NEAR(EaseValue(ease, 0.999f), 1.0f, 0.02f);
        // The run from 0.1 to 0.7 must land on 0.7f itself, as EXPECT_EQ allows no rounding error.
        // Eighteen frames of 1/60 s make 0.3 s only up to rounding, and the tween must still be
        // finished after the last of them.
        float v = 0.1f;
        ValueOf(v, 0.7f, 0.3f).SetEase(ease);
        // 1/60 s frames do not add up to 0.3 exactly.
        for (int i = 0; i < 18; ++i) {
            time.deltaTime = time.unscaledDeltaTime = 1.0f / 60.0f;
            tweens.Tick(time);
        }
        EXPECT_EQ(v, 0.7f);
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);  // overshoots backwards
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
}

TEST_F(TweenTest, LoopsEndExactly) {
    struct Row {
        int loops;
        LoopType type;
        std::vector<float> values;  // per tick of 0.25 s, duration 0.5, from 1 to 3, linear
        bool completes;
    };
    // At 0.5 s the elapsed time sits exactly on a loop boundary and belongs to the next loop, so
    // Restart shows 1 on the second tick rather than 3; only the last loop keeps its end value.
    // Incremental moves each pass on by the span of 2: 1 to 3, 3 to 5, 5 to 7.
    const Row rows[] = {
        {2, LoopType::Restart, {2, 1, 2, 3, 3}, true},
        {2, LoopType::Yoyo, {2, 3, 2, 1, 1}, true},  // an even count ends at the start
        {3, LoopType::Yoyo, {2, 3, 2, 1, 2, 3, 3}, true},
        {3, LoopType::Incremental, {2, 3, 4, 5, 6, 7, 7}, true},
        {-1, LoopType::Yoyo, {2, 3, 2, 1, 2, 3, 2}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.loops << " " << int(row.type));
        float v = 1;
        bool completed = false;
        Tween t =
            ValueOf(v, 3, 0.5f).SetEase(Ease::Linear).SetLoops(row.loops, row.type).OnComplete([&] {
                completed = true;
            });
        std::vector<float> values;
        for (size_t i = 0; i < row.values.size(); ++i) {
            Step();
            values.push_back(v);
        }
        EXPECT_EQ(values, row.values);
        EXPECT_EQ(completed, row.completes);
        EXPECT_EQ(t.IsActive(), !row.completes);
        // The endless row is still running here, and its setter refers to this iteration's v, so
        // it has to end before v goes out of scope.
        t.Kill();
    }
}

TEST_F(TweenTest, DelaysAndScaledOrUnscaledTime) {
    struct Row {
        float timeScale;
        bool unscaled;
        float delay;
        std::vector<float> values;  // 0 to 1 over 1 s, linear
    };
    // With a delay of 0.5 the second tick only uses up the delay, so v is still 0 and the third
    // tick gives 0.25. At timeScale 0.5 each tick is worth 0.125 s. In the last row scaled time
    // stands still, yet delay and tween both run on unscaled time: the first tick ends the delay,
    // the second gives 0.25.
    const Row rows[] = {
        {1, false, 0.5f, {0, 0, 0.25f, 0.5f}},
        {0.5f, false, 0, {0.125f, 0.25f, 0.375f, 0.5f}},
        {0, false, 0, {0, 0, 0, 0}},
        {0, true, 0.25f, {0, 0.25f, 0.5f, 0.75f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.timeScale << " " << row.unscaled);
        time.timeScale = row.timeScale;
        float v = 0;
        bool started = false;
        Tween t = ValueOf(v, 1, 1)
                      .SetEase(Ease::Linear)
                      .SetDelay(row.delay)
                      .SetUpdate(row.unscaled)
                      .OnStart([&] { started = true; });
        std::vector<float> values;
        bool startedAfterFirst = false;
        for (size_t i = 0; i < row.values.size(); ++i) {
            Step();
            values.push_back(v);
            if (i == 0) {
                startedAfterFirst = started;
            }
        }
        EXPECT_EQ(values, row.values);
        // OnStart is due when the delay has passed, not when the value first moves. A delay of 0
        // or 0.25 is over by the first tick, so the frozen third row has started too, although its
        // v stays at 0.
        EXPECT_EQ(startedAfterFirst, row.delay <= kDt);  // even at timeScale 0
        t.Kill();
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float v = 0;
    ValueOf(v, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step();
    v = 6;  // changed during the delay
    Step(2);
    // The second tick ends the delay and reads 6 as the start; the third is halfway from 6 to 10.
    // A start value taken at creation would give 5 here.
    EXPECT_EQ(v, 8);
    Step();
    EXPECT_EQ(v, 10);
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    float a = 0;
    float b = 0;
    Tween ta = ValueOf(a, 4, 1).SetEase(Ease::Linear).OnComplete(Note("a complete"));
    ta.OnKill(Note("a kill"));
    Tween tb = ValueOf(b, 4, 1).SetEase(Ease::Linear).OnComplete(Note("b complete"));
    tb.OnKill(Note("b kill"));
    Step();
    ta.Kill();
    // Kill(true) first jumps to the end value and calls OnComplete, then OnKill. Plain Kill leaves
    // a at the 1 it reached after 0.25 s and calls only OnKill.
    tb.Kill(true);
    EXPECT_EQ(a, 1);  // stays where it was
    EXPECT_EQ(b, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    ta.Kill(true);  // already dead: no-op
    Step(4);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, PausePlayRewindRestartComplete) {
    float v = 0;
    Tween t = ValueOf(v, 4, 1)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.25f)
                  .SetAutoKill(false)
                  .OnStart(Note("start"))
                  .OnComplete(Note("complete"));
    Step(3);
    EXPECT_EQ(v, 2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(2);
    EXPECT_EQ(v, 2);
    t.Play();
    Step();
    EXPECT_EQ(v, 3);
    t.Rewind();  // start value, paused, no callbacks
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(t.IsPlaying());
    Step();
    EXPECT_EQ(v, 0);
    t.Restart();  // plays again, delay included
    Step();
    EXPECT_EQ(v, 0);
    Step();
    EXPECT_EQ(v, 1);
    t.Complete();
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill is off
    t.Restart();
    Step(5);
    EXPECT_EQ(v, 4);
    // OnStart is called once for the tween, not once per run: neither Restart repeats it. The two
    // complete entries come from the Complete call and from the last full run.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "complete"}));
}

TEST_F(TweenTest, ZeroDurationSetsTheEndValueOnTheNextTick) {
    struct Row {
        float delay;
        int loops;
        int ticksUntilSet;
    };
    // ticksUntilSet is the tick on which the delay is used up, so 0.5 s needs two. The endless row
    // shows that a loop of no length ends after one pass: it still completes once and leaves the
    // manager instead of repeating.
    for (const Row& row : {Row{0, 1, 1}, Row{0.5f, 1, 2}, Row{0, -1, 1}}) {
        SCOPED_TRACE(testing::Message() << row.delay << " " << row.loops);
        calls.clear();
        float v = 1;
        ValueOf(v, 5, 0)
            .SetDelay(row.delay)
            .SetLoops(row.loops)
            .OnStart(Note("start"))
            .OnUpdate(Note("update"))
            .OnComplete(Note("complete"));
        Step(row.ticksUntilSet - 1);
        EXPECT_EQ(v, 1);
        Step();
        EXPECT_EQ(v, 5);
        Step(3);
        EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "complete"}));
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, OwnerDeathDropsTheTweenSilently) {
    auto owner = MakeOwner();
    auto other = MakeOwner();
    float v = 0;
    float w = 0;
    int setterCalls = 0;
    Tween t = tweens
                  .Value<float>(
                      owner, [&] { return v; },
                      [&](float x) {
                          ++setterCalls;
                          v = x;
                      },
                      4, 1)
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    Tween u = ValueOf(w, 4, 1, other).SetEase(Ease::Linear);
    Step();
    // The first tick has called the setter once. From here neither Complete nor the later ticks
    // may touch v or run callbacks, OnKill included, while the tween of the other owner runs on to
    // 4.
    owner->destroyPending = true;
    t.Complete();  // a control call on a dead owner sets nothing
    Step(5);
    EXPECT_EQ(setterCalls, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(w, 4);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// However a tween ends (killed, completed, its owner gone), the manager lets go of it by the end of
// the next tick: what its callbacks hold is released, while the other tweens go on.
TEST_F(TweenTest, EndedTweensAreReleasedByTheNextTick) {
    struct Row {
        const char* name;
        std::function<void(Tween&, detail::ObjectControl&)> end;
    };
    const std::vector<Row> rows = {
        {"killed between ticks", [](Tween& t, detail::ObjectControl&) { t.Kill(); }},
        {"completed", [](Tween& t, detail::ObjectControl&) { t.Complete(); }},
        {"owner gone, seen by a control call",
         [](Tween& t, detail::ObjectControl& owner) {
             owner.object = nullptr;
             t.Pause();
         }},
        {"owner gone, seen by the tick",
         [](Tween&, detail::ObjectControl& owner) { owner.object = nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        float v = 0;
        float other = 0;
        Tween stays = ValueOf(other, 1, 100);
        auto owner = MakeOwner();
        // The OnUpdate lambda holds a second reference, so use_count falls back to 1 only when
        // that callback has been dropped. The handle t is still in scope at the check, so a handle
        // alone must not keep the callback alive.
        auto held = std::make_shared<int>(0);
        Tween t = ValueOf(v, 1, 10, owner).OnUpdate([held] {});
        Step();
        row.end(t, *owner);
        Step();
        EXPECT_EQ(held.use_count(), 1);
        EXPECT_TRUE(stays.IsPlaying());
        EXPECT_GT(other, 0);
        stays.Kill();
        Step();
    }
}

TEST_F(TweenTest, KillTweensOfOneOwner) {
    auto owner = MakeOwner();
    float a = 0;
    float b = 0;
    float c = 0;
    ValueOf(a, 4, 1, owner).SetEase(Ease::Linear);
    ValueOf(b, 4, 1, owner).SetEase(Ease::Linear);
    ValueOf(c, 4, 1).SetEase(Ease::Linear);
    Step();
    tweens.KillTweensOf(owner, true);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    Step();
    EXPECT_EQ(c, 2);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    float a = 0;
    float b = 0;
    float c = 0;
    Tween tb;
    Tween tc;
    Tween ta = ValueOf(a, 4, 1).SetEase(Ease::Linear);
    // On the first tick a is 1 and nothing happens; on the second it is 2 and the set of tweens
    // changes during the manager's walk over it. So b keeps the 1 from the first tick, and c has
    // to wait for the third tick to reach 1. The capture is by reference because tb is assigned
    // only further down.
    ta.OnUpdate([&] {
        if (a >= 2) {
            ta.Kill();  // itself
            tb.Kill();  // one later in this tick's walk: not advanced any more
            tc = ValueOf(c, 4, 1).SetEase(Ease::Linear);  // starts with the next tick
        }
    });
    tb = ValueOf(b, 4, 1).SetEase(Ease::Linear);
    Step(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
    Step();
    EXPECT_EQ(c, 1);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

// A tween made without callbacks or a custom ease may be given them while it runs (even from its
// own callback): each takes effect from the next step.
TEST_F(TweenTest, CallbacksAndEasesGivenWhileRunningTakeEffectAtTheNextStep) {
    float v = 0;
    Tween t = ValueOf(v, 8, 1).SetEase(Ease::Linear);
    Step();
    EXPECT_EQ(v, 2);
    // Replaces the ease in mid-run without moving the clock: at 0.5 s the new curve gives 0.25, so
    // v stays at 2 where linear would give 4.
    t.OnUpdate(Note("update")).OnComplete(Note("complete")).SetEase([](float x) { return x * x; });
    Step();
    EXPECT_EQ(v, 2);  // 8 * 0.5 * 0.5
    // Replaces the first OnUpdate rather than joining it, so "update" is logged just once. The
    // callback runs after the value was set, which is why its Linear shows one tick later.
    t.OnUpdate([&] {
        calls.push_back("second");
        t.SetEase(Ease::Linear);
    });
    Step();
    EXPECT_EQ(v, 4.5f);  // 8 * 0.75 * 0.75; linear from the next step
    Step();
    EXPECT_EQ(v, 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "second", "second", "complete"}));
}

TEST_F(TweenTest, VectorAndColorValuesEndExactly) {
    Vector3 p{0.1f, 0.2f, 0.3f};
    Color col{0.3f, 0.3f, 0.3f, 0.9f};
    tweens.Value<Vector3>(
        Owner::ProcessWide(), [&] { return p; }, [&](Vector3 x) { p = x; },
        Vector3{1.7f, -2.3f, 0.9f}, 0.7f);
    tweens.Value<Color>(
        Owner::ProcessWide(), [&] { return col; }, [&](Color x) { col = x; },
        Color{0.7f, 0.1f, 0.9f, 0.0f}, 0.7f);
    Step(2);
    EXPECT_NE(p, (Vector3{1.7f, -2.3f, 0.9f}));
    Step();
    EXPECT_EQ(p, (Vector3{1.7f, -2.3f, 0.9f}));
    EXPECT_EQ(col, (Color{0.7f, 0.1f, 0.9f, 0.0f}));
}

TEST_F(TweenTest, CustomEasesFromAFunctionOrKeyframes) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(line.Evaluate(0.3f), 0.3f);
    AnimationCurve bump({{0, 0}, {0.5f, 1}, {1, 0}});  // flat tangents
    EXPECT_EQ(bump.Evaluate(-1), 0);
    EXPECT_EQ(bump.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(bump.Evaluate(0.25f), 0.5f);
    EXPECT_EQ(bump.Evaluate(2), 0);

    float a = 0;
    float b = 0;
    ValueOf(a, 8, 1).SetEase([](float t) { return t * t; });
    ValueOf(b, 8, 1).SetEase(bump);  // a curve may end away from 1: out and back
    // Halfway, t * t gives 0.25 of 8 and bump gives its peak of 1. At the end bump is back at 0,
    // so b finishes at its start value: the end value is scaled by the ease, not forced.
    Step(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 8);
    Step(2);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 0);

    // The ease set last wins, whatever kinds the earlier ones were.
    struct Row {
        const char* name;
        std::function<void(Tween&)> ease;
        float half;  // the value halfway (0 to 8)
    };
    // The half values tell the eases apart: 4 is linear, 8 the peak of bump, 2 the square. An
    // empty function is not called; 6 is 0.75 of 8, which is what OutQuad gives at 0.5.
    const std::vector<Row> rows = {
        {"curve, then named", [&](Tween& t) { t.SetEase(bump).SetEase(Ease::Linear); }, 4},
        {"named, then curve", [&](Tween& t) { t.SetEase(Ease::InQuad).SetEase(bump); }, 8},
        {"curve, then function",
         [&](Tween& t) { t.SetEase(bump).SetEase([](float x) { return x * x; }); }, 2},
        {"function, then curve",
         [&](Tween& t) { t.SetEase([](float x) { return x * x; }).SetEase(bump); }, 8},
        {"function, then named",
         [&](Tween& t) { t.SetEase([](float x) { return x * x; }).SetEase(Ease::Linear); }, 4},
        {"an empty function", [&](Tween& t) { t.SetEase(std::function<float(float)>()); }, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        float v = 0;
        Tween t = ValueOf(v, 8, 1);
        row.ease(t);
        Step(2);
        EXPECT_EQ(v, row.half);
        t.Kill();
    }

    // A sequence eased by a curve moves its timeline by the curve, not linearly.
    float s = 0;
    // The ease maps the position on the sequence's own timeline. After 0.5 s bump gives 1, so the
    // inner tween stands at its end; after 1 s it gives 0 and the inner tween is back at its
    // start.
    Sequence seq = tweens.CreateSequence(Owner::ProcessWide());
    seq.Append(ValueOf(s, 8, 1).SetEase(Ease::Linear)).SetEase(bump);
    Step(2);
    EXPECT_EQ(s, 8);
    Step(2);
    EXPECT_EQ(s, 0);
}

TEST_F(TweenTest, SequenceTimeline) {
    float x = 0;
    float y = 0;
    float z = 0;
    Sequence s = tweens.CreateSequence(Owner::ProcessWide());
    // Append puts a step at the current end, Join gives it the start of the step appended last,
    // and Insert takes an absolute time. So x runs over 0 to 0.5 and 0.5 to 1, y over 0.5 to 1, z
    // over 0.25 to 0.5, and the interval stretches the end to 1.5, where the appended callback
    // sits.
    s.Append(ValueOf(x, 5, 0.5f).SetEase(Ease::Linear))
        .Append(ValueOf(x, 10, 0.5f).SetEase(Ease::Linear))  // starts from 5
        .Join(ValueOf(y, 1, 0.5f).SetEase(Ease::Linear))
        .Insert(0.25f, ValueOf(z, 3, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback(Note("callback"))
        .InsertCallback(0.5f, Note("at half"))
        .OnComplete(Note("complete"));
    EXPECT_EQ(s.Duration(), 1.5f);
    struct Frame {
        float x, y, z;
        size_t calls;
    };
    const Frame expected[] = {
        {2.5f, 0, 0, 0},     // 0.25
        {5, 0, 3, 1},        // 0.5: z done, "at half"
        {7.5f, 0.5f, 3, 1},  // 0.75
        {10, 1, 3, 1},       // 1.0
        {10, 1, 3, 1},       // 1.25: interval
        {10, 1, 3, 3},       // 1.5: callback, complete
        {10, 1, 3, 3},
    };
    for (const Frame& f : expected) {
        Step();
        EXPECT_EQ(x, f.x);
        EXPECT_EQ(y, f.y);
        EXPECT_EQ(z, f.z);
        EXPECT_EQ(calls.size(), f.calls);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"at half", "callback", "complete"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceLoopsAndNesting) {
    struct Row {
        int loops;
        LoopType type;
        float end;
        int callbacks;
    };
    // One pass lasts 1 s, four ticks, and the callback sits at 0.75. It is called on forward
    // passes only: two yoyo passes give one call and end at 0, three give two calls and end at 4.
    for (const Row& row : {Row{2, LoopType::Restart, 4, 2}, Row{2, LoopType::Yoyo, 0, 1},
                           Row{3, LoopType::Yoyo, 4, 2}}) {
        SCOPED_TRACE(testing::Message() << row.loops << " " << int(row.type));
        calls.clear();
        float v = 0;
        Sequence inner = tweens.CreateSequence(Owner::ProcessWide());
        inner.Append(ValueOf(v, 2, 0.5f).SetEase(Ease::OutCubic));
        Sequence outer = tweens.CreateSequence(Owner::ProcessWide());
        outer.Append(inner)
            .Append(ValueOf(v, 4, 0.5f).SetEase(Ease::InBack))
            .InsertCallback(0.75f, Note("cb"))
            .SetLoops(row.loops, row.type);
        Step(4 * row.loops + 2);
        EXPECT_EQ(v, row.end);
        EXPECT_EQ(int(calls.size()), row.callbacks);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, SequenceDiesWithTheOwnerOfATweenInside) {
    auto owner = MakeOwner();
    float a = 0;
    float b = 0;
    Sequence s = tweens.CreateSequence(Owner::ProcessWide());
    s.Append(ValueOf(a, 1, 0.5f))
        .Append(ValueOf(b, 1, 0.5f, owner))
        .AppendCallback(Note("callback"))
        .OnComplete(Note("complete"));
    Step();
    // The second tween has not started yet, but a lost owner inside ends the whole sequence: a
    // stops short of 1, and neither the appended callback nor OnComplete is called.
    owner->destroyPending = true;
    Step(5);
    EXPECT_LT(a, 1.0f);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, NestedTweensIgnoreTheirOwnControlsAndSequencesFreezeOnceStarted) {
    float a = 0;
    float b = 0;
    Tween inner = ValueOf(a, 1, 0.5f).SetEase(Ease::Linear);
    Sequence s = tweens.CreateSequence(Owner::ProcessWide());
    s.Append(inner);
    inner.Kill();  // driven by the sequence: ignored
    Step();
    {
        testing::internal::CaptureStderr();
        s.Append(ValueOf(b, 1, 0.5f));  // too late: the sequence has started
        s.Append(inner);
        testing::internal::GetCapturedStderr();
    }
    Step();
    EXPECT_EQ(a, 1);
    // Had b been accepted, the sequence would last 1 s and still be active after two ticks. a
    // reaches 1 because the Kill above was ignored.
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// Transform tweens through a real scene; frames are 1/60 s.
class TransformTweenTest : public ::testing::Test, protected test::SceneHarness {
  protected:
    // Rounds before converting, because s * 60 can fall just below a whole number and a plain cast
    // would lose a frame.
    void Seconds(float s) {
        for (int i = 0; i < int(std::lround(s * 60)); ++i) {
            engine.Tick();
        }
    }
    TweenManager& tweens = engine.Tweens();
};

TEST_F(TransformTweenTest, TransformTweensEndExactly) {
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.transform().SetPosition({1, 0, 0});
    GameObject& go = scene.CreateGameObject("Go", &parent.transform());
    Transform& t = go.transform();
    tweens.Move(t, {0.3f, 1.7f, -2.1f}, 0.5f).SetEase(Ease::OutBack);
    tweens.Scale(t, 0.35f, 0.5f).SetEase(Ease::InOutBounce);
    tweens.LocalRotate(t, {0, 0, 10}, 0.5f);
    Seconds(0.5f);
    EXPECT_EQ(t.Position(), (Vector3{0.3f, 1.7f, -2.1f}));
    EXPECT_EQ(t.LocalScale(), (Vector3{0.35f, 0.35f, 0.35f}));
    EXPECT_NEAR(t.LocalEulerAngles().z, 10, 1e-3);

    tweens.LocalMoveY(t, 4, 0.25f);
    Seconds(0.25f);
    EXPECT_EQ(t.LocalPosition().y, 4);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, -0.7f);  // other axes untouched
}

// Every transform tween shows, frame by frame and bit for bit, what the same tween shows when it
// goes through a getter and a setter of that property (a value tween): same start, same eases,
// loops, delays, and the other axes of a one-axis move left as they are.
TEST_F(TransformTweenTest, TransformTweensMatchTheSameTweenThroughAGetterAndSetter) {
    using Get = std::function<Vector3(Transform&)>;
    using Set = std::function<void(Transform&, Vector3)>;
    struct Property {
        const char* name;
        std::function<Tween(Transform&)> tween;  // to {2, -3, 40}, or 2.5 on one axis
        Get get;
        Set set;
        int axis = -1;  // a one-axis move: the axis the value tween animates
    };
    const Vector3 to{2, -3, 40};
    const auto fromAxis = [](int axis, Vector3 v) {
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    // The rotate rows use FastBeyond360 because the value tween runs straight from one set of
    // Euler angles to the other. The default mode takes the short way round and could follow
    // another path.
    const std::vector<Property> properties = {
        {"Move", [&](Transform& t) { return tweens.Move(t, to, 0.7f); },
         [](Transform& t) { return t.Position(); },
         [](Transform& t, Vector3 v) { t.SetPosition(v); }},
        {"LocalMove", [&](Transform& t) { return tweens.LocalMove(t, to, 0.7f); },
         [](Transform& t) { return t.LocalPosition(); },
         [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }},
        {"Scale", [&](Transform& t) { return tweens.Scale(t, to, 0.7f); },
         [](Transform& t) { return t.LocalScale(); },
         [](Transform& t, Vector3 v) { t.SetLocalScale(v); }},
        {"Rotate",
         [&](Transform& t) { return tweens.Rotate(t, to, 0.7f, RotateMode::FastBeyond360); },
         [](Transform& t) { return t.EulerAngles(); },
         [](Transform& t, Vector3 v) { t.SetEulerAngles(v); }},
        {"LocalRotate",
         [&](Transform& t) { return tweens.LocalRotate(t, to, 0.7f, RotateMode::FastBeyond360); },
         [](Transform& t) { return t.LocalEulerAngles(); },
         [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); }},
        {"MoveX", [&](Transform& t) { return tweens.MoveX(t, 2.5f, 0.7f); },
         [](Transform& t) { return t.Position(); },
         [](Transform& t, Vector3 v) { t.SetPosition(v); }, 0},
        {"MoveZ", [&](Transform& t) { return tweens.MoveZ(t, 2.5f, 0.7f); },
         [](Transform& t) { return t.Position(); },
         [](Transform& t, Vector3 v) { t.SetPosition(v); }, 2},
        {"LocalMoveY", [&](Transform& t) { return tweens.LocalMoveY(t, 2.5f, 0.7f); },
         [](Transform& t) { return t.LocalPosition(); },
         [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, 1},
    };
    struct Setup {
        const char* name;
        std::function<void(Tween&)> apply;
    };
    // Rises above 1 and ends at -0.3, so values outside 0 to 1 and an end away from the target are
    // compared too.
    const AnimationCurve wobble({{0, 0, 0, 4}, {0.4f, 1.2f}, {1, -0.3f}});
    const std::vector<Setup> setups = {
        {"default", [](Tween&) {}},
        {"OutBack yoyo forever",
         [](Tween& t) { t.SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); }},
        {"curve, 3 incremental loops, delay",
         [&](Tween& t) { t.SetEase(wobble).SetLoops(3, LoopType::Incremental).SetDelay(0.3f); }},
        {"InOutBounce restart loops, unscaled",
         [](Tween& t) { t.SetEase(Ease::InOutBounce).SetLoops(2).SetUpdate(true); }},
    };
    // Float comparison treats 0 and -0 as equal; comparing bit patterns tells them apart, so only
    // identical results pass.
    const auto bits = [](const Vector3& v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    // Rotation and uneven scale in the parent make world and local values differ, so a tween
    // working in the wrong space would not match.
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.transform().SetPosition({1, 2, 3});
    parent.transform().SetLocalEulerAngles({10, 20, 30});
    parent.transform().SetLocalScale({2, 0.5f, 1.5f});
    for (const Property& p : properties) {
        for (const Setup& setup : setups) {
            SCOPED_TRACE(std::string(p.name) + ", " + setup.name);
            GameObject& a = scene.CreateGameObject("A", &parent.transform());
            GameObject& b = scene.CreateGameObject("B", &parent.transform());
            for (GameObject* go : {&a, &b}) {
                go->transform().SetLocalPosition({0.5f, -1, 2});
                go->transform().SetLocalEulerAngles({5, 15, 25});
                go->transform().SetLocalScale({1, 2, 3});
            }
            Tween direct = p.tween(a.transform());
            Transform* tb = &b.transform();
            Tween through;
            if (p.axis < 0) {
                through = tweens.Value<Vector3>(
                    b, [tb, get = p.get] { return get(*tb); },
                    [tb, set = p.set](Vector3 v) { set(*tb, v); }, to, 0.7f);
            } else {
                const int axis = p.axis;
                through = tweens.Value<float>(
                    b, [tb, get = p.get, axis, fromAxis] { return fromAxis(axis, get(*tb)); },
                    [tb, get = p.get, set = p.set, axis](float x) {
                        // Reads the whole vector anew on each write and replaces one component, so
                        // the other two axes keep what they hold at that moment.
                        Vector3 v = get(*tb);
                        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
                        set(*tb, v);
                    },
                    2.5f, 0.7f);
            }
            setup.apply(direct);
            setup.apply(through);
            // 150 frames are 2.5 s. The longest finite setup takes 0.3 + 3 * 0.7 = 2.4 s, so its
            // end is covered, and the endless yoyo turns round three times.
            for (int frame = 0; frame < 150; ++frame) {
                engine.Tick();
                ASSERT_EQ(bits(p.get(a.transform())), bits(p.get(b.transform()))) << frame;
            }
            // The endless setup would otherwise run on; destroying the objects ends their tweens
            // before the next case.
            scene.Destroy(a);
            scene.Destroy(b);
            engine.Tick();
        }
    }
}

TEST_F(TransformTweenTest, FastRotationTakesTheShortWayRound) {
    GameObject& go = scene.CreateGameObject("Go");
    go.transform().SetLocalEulerAngles({0, 0, 350});
    tweens.LocalRotate(go.transform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    Seconds(0.5f);
    float z = go.transform().LocalEulerAngles().z;
    // The short way from 350 to 10 is 20 degrees, and halfway lies at 360. Rounding may leave the
    // angle just above 0 or just below 360, so both are accepted.
    EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;  // through 0, not through 180
}

TEST_F(TransformTweenTest, ShakeReturnsExactlyAndRepeatsWithTheSameSeed) {
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    for (GameObject* go : {&a, &b}) {
        go->transform().SetLocalPosition({0.1f, 0.2f, 0.3f});
        tweens.ShakePosition(go->transform(), 0.5f, ShakeOptions{.strength = {1, 2, 0}});
        tweens.ShakeRotation(go->transform(), 0.5f);
    }
    float largest = 0;
    // A shake of 0.5 s takes 30 frames; the loop stops one short to look at it in motion, and the
    // tick after it must restore the start pose exactly. The strength bounds x by 1, with a little
    // room for rounding, and 0 keeps z still.
    for (int i = 0; i < 29; ++i) {
        engine.Tick();
        Vector3 offset = a.transform().LocalPosition() - Vector3{0.1f, 0.2f, 0.3f};
        largest = std::max(largest, offset.Magnitude());
        EXPECT_EQ(a.transform().LocalPosition(), b.transform().LocalPosition());
        EXPECT_LE(std::fabs(offset.x), 1.0001f);
        EXPECT_EQ(offset.z, 0);
    }
    EXPECT_GT(largest, 0.3f);
    engine.Tick();
    EXPECT_EQ(a.transform().LocalPosition(), (Vector3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(a.transform().LocalRotation(), Quaternion::Identity());
}

TEST_F(TransformTweenTest, TweenDiesWithItsTarget) {
    GameObject& go = scene.CreateGameObject("Go");
    int callbacks = 0;
    tweens.Move(go.transform(), {5, 0, 0}, 1).OnUpdate([&] { ++callbacks; }).OnKill([&] {
        ++callbacks;
    });
    Seconds(0.25f);
    // OnUpdate and OnKill share one counter, so a single extra call of either after Destroy would
    // show up.
    int before = callbacks;
    scene.Destroy(go);  // pending now, freed at the end of the frame
    Seconds(1);
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace bh
