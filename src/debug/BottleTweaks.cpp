/*
 * Connects the tuning sliders to the bottle and to the debug console. Start subscribes to each
 * slider through a filter that drops changes while the panel is hidden, and Show exchanges values
 * between sliders and bottle once the panel is active. A value typed in the console goes through
 * the slider's own change handler, so it meets the same filter as a dragged one.
 */
#include "debug/BottleTweaks.h"

#include <cmath>

#include "debug/RigidBodyInfoUI.h"
#include "debug/TweakableFloat.h"
#include "gameplay/BottleControl.h"
#include "platform/container.h"
#include "platform/debug_console.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace bh {

void BottleTweaks::Construct(Container& container) {
    // Has to run before Awake, which registers the options only if a console was found here.
    console_ = container.TryResolve<DebugConsole>();
}

void BottleTweaks::Awake() {
    if (rootView) {
        rootView->SetActive(false);
    }
    RegisterConsoleOptions();
}

void BottleTweaks::Start() {
    // Wraps a callback so that visibility is tested at each change, not once at subscription. The
    // wrapper outlives Start, so it holds its own copy of apply.
    auto whileShown = [this](auto apply) {
        return [this, apply](float v) {
            if (IsShown()) {
                apply(v);
            }
        };
    };
    if (gravity) {
        subscriptions_ +=
            gravity->SubscribeFloatValue(whileShown([this](float v) { ApplyGravity(v); }));
    }
    // Either slider rebuilds the vector from both, so the value passed in is ignored.
    for (TweakableFloat* kick : {horizontalSpeed, verticalSpeed}) {
        if (kick) {
            subscriptions_ +=
                kick->SubscribeFloatValue(whileShown([this](float) { ApplyKickVector(); }));
        }
    }
    if (speedFlip) {
        subscriptions_ += speedFlip->SubscribeFloatValue(whileShown([this](float v) {
            if (BottleControl* b = bottle.Get()) {
                b->SetSpeedKoeff(v);
            }
        }));
    }
    if (overshootKoeff) {
        subscriptions_ += overshootKoeff->SubscribeFloatValue(whileShown([this](float v) {
            if (BottleControl* b = bottle.Get()) {
                b->SetOvershootKoeff(v);
            }
        }));
    }
}

void BottleTweaks::OnDestroy() {
    // The callbacks capture this, so they are cut before the component goes.
    subscriptions_.Clear();
    consoleTable_.Disconnect();
}

bool BottleTweaks::IsShown() const {
    return rootView && rootView->ActiveSelf();
}

void BottleTweaks::Show() {
    // Read while still hidden, so loading reaches no bottle.
    for (TweakableFloat* t : {gravity, horizontalSpeed, verticalSpeed, speedFlip, overshootKoeff}) {
        if (t) {
            t->Load();
        }
    }
    if (rootView) {
        rootView->SetActive(true);
    }
    BottleControl* b = bottle.Get();
    // Without a bottle the panel still opens with its loaded values; just the exchange below is
    // skipped.
    if (!b) {
        return;
    }
    b->firstKickPower = 1;
    if (gravity) {
        ApplyGravity(gravity->FloatValue());
    }
    ApplyKickVector();
    if (overshootKoeff) {
        overshootKoeff->SetFloatValue(b->overshootTimeKoeff);
    }
    if (speedFlip) {
        speedFlip->SetFloatValue(b->SpeedKoeff());
    }
}

void BottleTweaks::Hide() {
    if (rootView) {
        rootView->SetActive(false);
    }
}

// The test is written as !(value > 0) because a NaN fails every comparison and is so refused too;
// isfinite then stops infinity. 9.8 is stored, while 0, -9.8 and NaN leave the bottle as it was.
void BottleTweaks::ApplyGravity(float value) {
    BottleControl* b = bottle.Get();
    if (!b) {
        return;
    }
    // A bottle without gravity never comes down again: refuse what the store may hold.
    if (!(value > 0) || !std::isfinite(value)) {
        Log::Warning("tuning panel: '{}' is {}; gravity must be above zero, the bottle keeps {}",
                     gravity ? gravity->Key() : "gravity", value, b->gravity);
        return;
    }
    b->gravity = value;
}

// Needs both sliders: with one missing, the bottle keeps its whole vector.
void BottleTweaks::ApplyKickVector() {
    BottleControl* b = bottle.Get();
    if (!b || !horizontalSpeed || !verticalSpeed) {
        return;
    }
    b->firstKickVector = {horizontalSpeed->FloatValue(), verticalSpeed->FloatValue(), 0};
}

void BottleTweaks::RegisterConsoleOptions() {
    if (!console_) {
        return;
    }
    const std::string group = "Bottle tuning";
    std::vector<DebugOption> table;
    DebugOption show;
    show.name = "ShowBottleTweaks";
    show.group = group;
    show.kind = DebugOption::Kind::Action;
    show.action = [this] { Show(); };
    table.push_back(show);
    // Copied from show, so group and kind carry over and just the name and action differ.
    DebugOption hide = show;
    hide.name = "HideBottleTweaks";
    hide.action = [this] { Hide(); };
    table.push_back(hide);
    for (TweakableFloat* t : {gravity, horizontalSpeed, verticalSpeed, speedFlip, overshootKoeff}) {
        if (!t) {
            continue;
        }
        DebugOption o;
        o.name = t->nameParam;
        o.group = group;
        o.kind = DebugOption::Kind::Float;
        o.minValue = t->minValue;
        o.maxValue = t->maxValue;
        // Handles: the sliders go with the panel, the table with this component.
        Handle<TweakableFloat> handle(t);
        // Before the slider has loaded, the stored value is shown instead, so listing the table
        // does not load it.
        o.getFloat = [handle] {
            const TweakableFloat* s = handle.Get();
            return !s ? 0.0f : s->Loaded() ? s->FloatValue() : s->StoredOrMin();
        };
        // As if the slider was moved to the value.
        o.setFloat = [handle](float v) {
            TweakableFloat* s = handle.Get();
            if (!s) {
                return;
            }
            // Loading comes first, so the stored value cannot replace the new one. The slider is
            // then moved silently and read back, and the handler runs once with what the slider
            // really holds.
            s->Load();
            if (s->slider) {
                s->slider->SetValueWithoutNotify(v);
                v = s->slider->Value();
            }
            s->OnSliderChange(v);
        };
        table.push_back(std::move(o));
    }
    DebugOption readOut;
    readOut.name = "RigidBodyInfo";
    readOut.group = group;
    readOut.kind = DebugOption::Kind::Text;
    readOut.getText = [this] {
        BottleControl* b = bottle.Get();
        Rigidbody* body = b ? b->Body() : nullptr;
        return body ? RigidBodyInfoUI::Describe(*body) : std::string();
    };
    table.push_back(std::move(readOut));
    // The connection is kept because the closures hold this; OnDestroy drops it.
    consoleTable_ = console_->AddOptions(std::move(table));
}

}  // namespace bh
