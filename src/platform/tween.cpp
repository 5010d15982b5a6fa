/*
 * Runs tweens and sequences: the cores hold the state, TweenManager owns them, and Tween and
 * Sequence are weak handles that do nothing once their core is gone. Each Tick advances the
 * top-level cores. A sequence takes tweens out of that role by marking them nested, then positions
 * them itself through GotoLocal. User callbacks may kill, move or create tweens at almost any
 * point, so the code rechecks killed and stamp after calling out, and cores leave the manager's
 * list only at the end of the outermost Tick. Each departure raises gTopLevelLeaves, which tells
 * Tick that a sweep is due.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween_core.h"

namespace bh {

float EaseValue(Ease ease, float t) {
    return detail::Eased(ease, t);
}

// --- AnimationCurve ----------------------------------------------------------------------------

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Evaluate searches by time and needs sorted keys. The stable sort keeps keys of equal time in
    // the order given, which decides the values on either side of a jump.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Both tangents equal the slope of the line, which makes the cubic in Evaluate come out straight.
// With equal times the slope is 0 to avoid dividing by zero, and the curve becomes a step from
// value0 to value1 just after that time.
AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    float slope = time1 == time0 ? 0.0f : (value1 - value0) / (time1 - time0);
    return AnimationCurve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    // A curve without keys returns its input unchanged, so used as an easing it acts as linear.
    if (keys_.empty()) {
        return time;
    }
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // Finds the first key later than time. The two range checks above ensure that such a key
    // exists and that another one stands before it, so it - 1 is valid.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) {
        return k1.value;
    }
    // Cubic Hermite interpolation. Tangents are slopes per unit of time, hence the factor dt. For
    // Linear(0, 0, 2, 10) at time 0.5: s = 0.25, dt = 2 and both slopes are 5, so the terms are 0
    // + 1.40625 + 1.5625 - 0.46875 = 2.5, the point on the line.
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// --- Core timeline -----------------------------------------------------------------------------

namespace detail {

// Local time counts from the start of the item and includes its delay. A tween that has already
// started and is moved back into its delay is held at position 0, which puts its start value back.
void TweenCore::GotoLocal(double local, bool quiet) {
    double pos = local - delay;
    if (pos < 0) {
        if (!started) {
            return;  // still in its delay: the start value is not read yet
        }
        pos = 0;
    }
    Goto(pos, quiet);
}

void TweenCore::DoKill() {
    if (killed) {
        return;
    }
    // Set before the hook runs, so an onKill that kills the same tween again returns at the top
    // and the hook fires once.
    killed = true;
    playing = false;
    ++gTopLevelLeaves;
    if (auto* onKill = Hook(&TweenExtras::onKill)) {
        (*onKill)();
    }
}

template <class T>
void ValueCore<T>::GotoImpl(double pos, bool quiet) {
    GotoAs(*this, pos, quiet);
}

// The template body is in this source file, so each value type in use has to be instantiated here;
// a new type needs its own line.
template struct ValueCore<float>;
template struct ValueCore<Vector3>;
template struct ValueCore<Color>;

// --- Sequences ---------------------------------------------------------------------------------

bool SequenceCore::ItemOwnersAlive() const {
    for (const Item& item : items) {
        if (item.tween && !item.tween->OwnersAlive()) {
            return false;
        }
    }
    return true;
}

// Places one item and extends the timeline to cover it. On an empty sequence, appending 2 s,
// joining 3 s and appending 1 s starts them at 0, 0 and 3, and gives a duration of 4.
void SequenceCore::Add(double at, std::shared_ptr<TweenCore> tween,
                       std::function<void()> callback) {
    Item item;
    item.at = std::max(0.0, at);
    double length = 0;
    if (tween) {
        // From now on the manager skips this core and its handle's control calls are dropped; only
        // the sequence moves it. The counter makes the next sweep remove it from the manager's
        // list, while the item keeps it alive.
        tween->nested = true;
        ++gTopLevelLeaves;
        if (tween->loops < 0) {
            tween->loops = 1;  // a timeline needs an end
        }
        // Read after the loop count is made finite, since the length has to have an end.
        length = tween->FullDuration();
    }
    item.tween = std::move(tween);
    item.callback = std::move(callback);
    lastStart = item.at;
    duration = std::max(duration, item.at + length);
    items.push_back(std::move(item));
}

// Moves the playhead to p and brings the items along. A negative lastLocal marks an item not
// reached yet. Returns false when a callback killed or moved the sequence meanwhile; the caller
// must then stop, because the state belongs to the newer call.
bool SequenceCore::MoveTo(double p, bool quiet, uint32_t my) {
    auto moved = [&] { return killed || stamp != my; };
    if (p >= seqPos) {
        // Items run in the order they were added, not by time: if one step crosses callbacks at 2
        // s and 1 s added in that order, the one at 2 s fires first.
        for (Item& item : items) {
            if (item.at > p) {
                continue;
            }
            if (item.callback) {
                if (item.lastLocal < 0) {
                    // Marked as passed before the call and also when quiet, so a callback skipped
                    // by a quiet move does not fire on the next forward step.
                    item.lastLocal = 0;
                    if (!quiet) {
                        item.callback();
                    }
                }
            } else {
                // Held at the item's full length. A finished item then keeps the same local time
                // and is not driven again, which leaves its property free for later items.
                double local = std::min(p - item.at, item.tween->FullDuration());
                if (local != item.lastLocal) {
                    item.lastLocal = local;
                    item.tween->GotoLocal(local, quiet);
                }
            }
            if (moved()) {
                return false;
            }
        }
    } else {
        // Backwards the later items go first, so earlier ones on the same property win.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            Item& item = *it;
            if (item.lastLocal < 0) {
                continue;
            }
            if (item.callback) {
                if (item.at > p) {
                    item.lastLocal = -1;  // fires again when crossed forwards
                }
                continue;
            }
            // An item that begins after p is clamped to 0 and so returns to its start value. With
            // p = 1, an item at 3 gets local 0.
            double local = std::clamp(p - item.at, 0.0, item.tween->FullDuration());
            if (local != item.lastLocal) {
                item.lastLocal = local;
                item.tween->GotoLocal(local, quiet);
                if (moved()) {
                    return false;
                }
            }
        }
    }
    seqPos = p;
    return true;
}

// Puts all reached items back to their start without callbacks, so the next loop begins clean. It
// runs in reverse for the same reason as the backward move, and callbacks are armed again.
bool SequenceCore::Reset(uint32_t my) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Item& item = *it;
        if (item.lastLocal < 0) {
            continue;
        }
        if (item.callback) {
            item.lastLocal = -1;
            continue;
        }
        item.lastLocal = 0;
        item.tween->GotoLocal(0, true);
        if (killed || stamp != my) {
            return false;
        }
    }
    seqPos = 0;
    return true;
}

void SequenceCore::GotoImpl(double pos, bool quiet) {
    GotoAs(*this, pos, quiet);
}

// Maps progress t, or its eased value e, to a playhead position and deals with loop changes first.
// The stamp is taken at the start so that any callback that moves the sequence makes the remaining
// steps stop.
void SequenceCore::Evaluate(float e, double t, int64_t loop, bool quiet) {
    const uint32_t my = stamp;
    // Linear (the default) stays in double, so items start exactly at their times.
    const double eased = (HasCustomEase() || ease != Ease::Linear) ? double(e) : t;
    // An easing may overshoot below 0 or above 1; the playhead stays within the timeline.
    const double target = std::clamp(eased * duration, 0.0, duration);
    if (loop > lastLoop) {
        // Finish the loop that was running, then begin the new one from its start.
        bool wasBackward = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
        if (!MoveTo(wasBackward ? 0.0 : duration, quiet, my)) {
            return;
        }
        // A yoyo keeps its items where they are, since the next loop starts from that end.
        if (loopType != LoopType::Yoyo && !Reset(my)) {
            return;
        }
        lastLoop = loop;
    } else if (loop < lastLoop) {
        // Going back to an earlier loop is silent: callbacks passed on the way do not fire, but
        // are armed again for the loop being entered.
        if (!MoveTo(0.0, true, my) || !Reset(my)) {
            return;
        }
        lastLoop = loop;
    }
    MoveTo(target, quiet, my);
}

}  // namespace detail

// --- Handles -----------------------------------------------------------------------------------

namespace {
// The core a control call may act on: alive, top level, owner alive (else dropped silently).
std::shared_ptr<detail::TweenCore> Controllable(const std::weak_ptr<detail::TweenCore>& weak) {
    auto c = weak.lock();
    if (!c || c->killed || c->nested) {
        return nullptr;
    }
    // A target that has died is noticed here as well as in Tick. The core is marked killed
    // directly instead of through DoKill, so onKill is not called for it.
    if (!c->OwnersAlive()) {
        c->killed = true;
        c->playing = false;
        ++detail::gTopLevelLeaves;
        return nullptr;
    }
    return c;
}
}  // namespace

// With complete set, the tween is first moved to its end, so the final value is applied before the
// kill. An endless tween has no end to go to and is simply killed.
void TweenBase::Kill(bool complete) {
    auto c = Controllable(core_);
    if (!c) {
        return;
    }
    if (complete && !c->completed && !c->Infinite()) {
        // Counts the delay as already served; otherwise a tween completed early would still have
        // waiting time on its books.
        c->delayElapsed = c->delay;
        c->Goto(c->Total());
    }
    c->DoKill();
}

void TweenBase::Pause() {
    if (auto c = Controllable(core_)) {
        c->playing = false;
    }
}

void TweenBase::Play() {
    if (auto c = Controllable(core_)) {
        c->playing = true;
    }
}

void TweenBase::Rewind() {
    auto c = Controllable(core_);
    if (!c) {
        return;
    }
    c->playing = false;
    c->delayElapsed = 0;
    // A tween that never started has not read its start value, so there is nothing to put back.
    // For a started one the move is quiet.
    if (c->started) {
        c->Goto(0, true);
    }
    c->completed = false;
    c->position = 0;
}

// Rewind leaves the tween paused, so Play has to follow it. The delay runs again too, as Rewind
// clears delayElapsed.
void TweenBase::Restart() {
    Rewind();
    Play();
}

void TweenBase::Complete() {
    auto c = Controllable(core_);
    if (!c || c->completed || c->Infinite()) {
        return;
    }
    c->delayElapsed = c->delay;
    c->Goto(c->Total());
}

// Looks at the core directly, so a nested tween counts as active, and so does one whose owner has
// died until a tick or a control call notices.
bool TweenBase::IsActive() const {
    auto c = core_.lock();
    return c && !c->killed;
}

bool TweenBase::IsPlaying() const {
    auto c = core_.lock();
    return c && !c->killed && c->playing && !c->completed;
}

bool TweenBase::IsComplete() const {
    auto c = core_.lock();
    return c && c->completed;
}

// Returns 0 when the core is gone and -1 for an endless tween when loops and delay are asked for.
float TweenBase::Duration(bool includeLoopsAndDelay) const {
    auto c = core_.lock();
    if (!c) {
        return 0;
    }
    if (!includeLoopsAndDelay) {
        return float(c->duration);
    }
    return c->Infinite() ? -1.0f : float(c->FullDuration());
}

// Only one easing source is in force at a time, so each of these setters clears the other sources.
// This one leaves extras unallocated when there are none, keeping plain tweens small.
void TweenBase::DoSetEase(Ease ease) {
    if (auto c = Lock()) {
        c->ease = ease;
        if (c->extras) {
            c->extras->customEase = nullptr;
            c->extras->curve.reset();
        }
        c->EasingChanged();
    }
}
void TweenBase::DoSetEase(std::function<float(float)> ease) {
    if (auto c = Lock()) {
        detail::TweenExtras& x = c->Extras();
        x.customEase = std::move(ease);
        x.curve.reset();
        c->EasingChanged();
    }
}
void TweenBase::DoSetCurve(const AnimationCurve& curve) {
    if (auto c = Lock()) {
        detail::TweenExtras& x = c->Extras();
        x.curve = curve;
        x.customEase = nullptr;
        c->EasingChanged();
    }
}
void TweenBase::DoSetDelay(float seconds) {
    if (auto c = Lock()) {
        c->delay = std::max(0.0f, seconds);
    }
}
void TweenBase::DoSetLoops(int loops, LoopType type) {
    if (auto c = Lock()) {
        // Any negative count means endless and is stored as -1; 0 becomes 1, so a tween runs at
        // least once.
        c->loops = loops < 0 ? -1 : std::max(loops, 1);
        c->loopType = type;
    }
}
void TweenBase::DoSetUpdate(bool unscaled) {
    if (auto c = Lock()) {
        c->unscaled = unscaled;
    }
}
void TweenBase::DoSetAutoKill(bool autoKill) {
    if (auto c = Lock()) {
        c->autoKill = autoKill;
    }
}
void TweenBase::DoOnStart(std::function<void()> fn) {
    if (auto c = Lock()) {
        c->Extras().onStart = std::move(fn);
    }
}
void TweenBase::DoOnUpdate(std::function<void()> fn) {
    if (auto c = Lock()) {
        c->Extras().onUpdate = std::move(fn);
    }
}
void TweenBase::DoOnComplete(std::function<void()> fn) {
    if (auto c = Lock()) {
        c->Extras().onComplete = std::move(fn);
    }
}
void TweenBase::DoOnKill(std::function<void()> fn) {
    if (auto c = Lock()) {
        c->Extras().onKill = std::move(fn);
    }
}

// --- Sequence ----------------------------------------------------------------------------------

std::shared_ptr<detail::SequenceCore> Sequence::LockSequence() const {
    auto s = std::static_pointer_cast<detail::SequenceCore>(core_.lock());
    if (s && !s->CanChange()) {
        Log::Error("Sequence: items can only be added before the sequence starts");
        return nullptr;
    }
    return s;
}

namespace {
std::shared_ptr<detail::TweenCore> Nestable(const std::shared_ptr<detail::SequenceCore>& seq,
                                            const TweenBase& tween,
                                            const std::weak_ptr<detail::TweenCore>& weak) {
    auto t = weak.lock();
    // A started tween has already read its start value, and a nested one is driven by another
    // timeline, so neither can be taken over. The last test stops a sequence from containing
    // itself.
    if (!t || t->killed || t->nested || t->started || t.get() == seq.get()) {
        Log::Error(
            "Sequence: only a new tween that is in no other sequence can be added; create it "
            "right before adding it");
        return nullptr;
    }
    return t;
}
}  // namespace

Sequence& Sequence::Append(const TweenBase& tween) {
    if (auto s = LockSequence()) {
        if (auto t = Nestable(s, tween, tween.core_)) {
            s->Add(s->duration, std::move(t), nullptr);
        }
    }
    return *this;
}

// Starts together with the item added last, whichever call added it; after an Insert at 5 s, a
// Join also starts at 5 s.
Sequence& Sequence::Join(const TweenBase& tween) {
    if (auto s = LockSequence()) {
        if (auto t = Nestable(s, tween, tween.core_)) {
            s->Add(s->lastStart, std::move(t), nullptr);
        }
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenBase& tween) {
    if (auto s = LockSequence()) {
        if (auto t = Nestable(s, tween, tween.core_)) {
            s->Add(atSeconds, std::move(t), nullptr);
        }
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto s = LockSequence()) {
        // Set before the duration grows, so a Join after the interval starts with the gap and an
        // Append after it: from duration 2, an interval of 1 puts them at 2 and 3.
        s->lastStart = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

// A callback has no length, so the duration stays the same, but lastStart moves to it and a
// following Join starts at that moment.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto s = LockSequence()) {
        s->Add(s->duration, nullptr, std::move(fn));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto s = LockSequence()) {
        s->Add(atSeconds, nullptr, std::move(fn));
    }
    return *this;
}

// --- Manager -----------------------------------------------------------------------------------

TweenManager::~TweenManager() = default;

// The list is the owner and the handle only observes, so dropping the returned Tween does not stop
// the animation. The weak pointer is taken before core is moved from.
Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    std::weak_ptr<detail::TweenCore> weak = core;
    tweens_.push_back(std::move(core));
    ++made_;
    return Tween(weak);
}

namespace {
template <class T>
std::shared_ptr<detail::ValueCore<T>> MakeValueCore(Owner owner, std::function<T()> getter,
                                                    std::function<void(T)> setter, T endValue,
                                                    float duration) {
    // The getter is only stored, not called: the start value is read when the tween starts, after
    // any delay. A negative duration becomes 0.
    auto c = std::make_shared<detail::ValueCore<T>>();
    c->owner = std::move(owner);
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->end = endValue;
    c->duration = std::max(0.0f, duration);
    return c;
}
}  // namespace

Tween TweenManager::MakeValue(Owner owner, std::function<float()> getter,
                              std::function<void(float)> setter, float endValue, float duration) {
    return Add(
        MakeValueCore(std::move(owner), std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenManager::MakeValue(Owner owner, std::function<Vector3()> getter,
                              std::function<void(Vector3)> setter, Vector3 endValue,
                              float duration) {
    return Add(
        MakeValueCore(std::move(owner), std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenManager::MakeValue(Owner owner, std::function<Color()> getter,
                              std::function<void(Color)> setter, Color endValue, float duration) {
    return Add(
        MakeValueCore(std::move(owner), std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenManager::Fade(Owner owner, std::function<float()> getter,
                         std::function<void(float)> setter, float endValue, float duration) {
    return MakeValue(std::move(owner), std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::Width(Owner owner, std::function<float()> getter,
                          std::function<void(float)> setter, float endValue, float duration) {
    return MakeValue(std::move(owner), std::move(getter), std::move(setter), endValue, duration);
}

Sequence TweenManager::CreateSequence(Owner owner) {
    auto s = std::make_shared<detail::SequenceCore>();
    s->owner = std::move(owner);
    std::weak_ptr<detail::TweenCore> weak = s;
    tweens_.push_back(std::move(s));
    ++made_;
    return Sequence(weak);
}

void TweenManager::KillTweensOf(const Owner& owner, bool complete) {
    // Tweens without an owner of their own are all process-wide, so treating that as a match would
    // kill unrelated ones.
    if (owner.IsProcessWide()) {
        return;
    }
    // Callbacks fired by Kill may add tweens and reallocate the list, so the loop walks a copy.
    // The copy also keeps each core alive, and killed is tested per core because an earlier
    // callback may have ended it.
    auto snapshot = tweens_;
    for (auto& c : snapshot) {
        if (!c->killed && !c->nested && !c->owner.IsProcessWide() && c->owner.Id() == owner.Id() &&
            c->owner.Alive()) {
            Tween(c).Kill(complete);
        }
    }
}

void TweenManager::Tick(const Time& time) {
    // Tweens created by callbacks are appended after the first `count` and start with the next
    // tick. Nothing leaves the list before the outermost tick's erase, so each core stays alive.
    const size_t count = tweens_.size();
    const double scaledDelta = time.deltaTime;
    const double unscaledDelta = time.unscaledDeltaTime;
    // A callback may run Tick again from inside this one; the depth lets only the outermost call
    // erase.
    ++ticking_;
    for (size_t i = 0; i < count; ++i) {
        // Access is by index because a callback may append to the list and move its storage; the
        // core itself stays at its address.
        detail::TweenCore* c = tweens_[i].get();
        if (c->killed || c->nested) {
            continue;
        }
        if (!c->OwnersAlive()) {
            c->killed = true;  // the target is gone: no value, no callback
            c->playing = false;
            ++detail::gTopLevelLeaves;
            continue;
        }
        c->Advance(c->unscaled ? unscaledDelta : scaledDelta);
    }
    // The list is scanned only when some core was killed or nested since the last sweep, so quiet
    // frames cost no erase pass.
    if (--ticking_ == 0 && sweptAt_ != detail::gTopLevelLeaves) {
        sweptAt_ = detail::gTopLevelLeaves;
        std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& c) {
            return c->killed || c->nested;
        });
    }
}

// Dead and nested cores may still be in the list until the next sweep, so they are filtered out
// here instead of using the list's size.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto& c : tweens_) {
        n += (!c->killed && !c->nested) ? 1 : 0;
    }
    return n;
}

}  // namespace bh
