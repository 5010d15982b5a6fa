/*
 * Ties a slider, two labels and a stored preference to one observable number. Load picks the start
 * value and sends it through OnSliderChange, the path that later slider moves also take, so text,
 * store and subscribers are updated alike.
 */
#include "debug/TweakableFloat.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/container.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace bh {

void TweakableFloat::Construct(Container& container) {
    prefs_ = container.TryResolve<IPreferenceStore>();
}

void TweakableFloat::OnDestroy() {
    sliderChanged_.Disconnect();
}

float TweakableFloat::StoredOrMin() const {
    return prefs_ && prefs_->HasKey(Key()) ? prefs_->GetFloat(Key(), minValue) : minValue;
}

void TweakableFloat::Load() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    const float v = StoredOrMin();
    if (slider) {
        slider->SetRange(minValue, maxValue);
        slider->SetValueWithoutNotify(v);
        // Connected after the range and value are set, so preparing the slider does not reach
        // OnSliderChange.
        sliderChanged_ =
            slider->onValueChanged.Add([this](float changed) { OnSliderChange(changed); });
    }
    if (label) {
        label->SetText(nameParam);
    }
    OnSliderChange(v);
}

void TweakableFloat::OnSliderChange(float v) {
    // Subscribers run before the new value is shown or stored.
    SetFloatValue(v);
    if (value) {
        value->SetText(ValueText(v));
    }
    if (prefs_) {
        prefs_->SetFloat(Key(), v);
        prefs_->Flush();
    }
}

void TweakableFloat::SetFloatValue(float v) {
    floatValue_ = v;
    floatValueChanged_.Invoke(v);
}

std::string TweakableFloat::ValueText(float v) {
    return fmt::format("{}", std::floor(double(v) * 1000.0) / 1000.0);
}

}  // namespace bh
