/*
 * Keeps a slider's value, its visuals and its listeners in step. Each change of value goes through
 * Set, which clamps, rounds, stores, moves the visuals and then notifies. FromPointer turns
 * pointer events into a normalized position that takes the same path.
 */
#include "platform/ui_slider.h"

#include <cmath>

#include "platform/ui_canvas_group.h"

namespace bh {

bool Slider::Set(float v, bool notify) {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
    }
    bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, since a new range moves the normalized position too.
    // It precedes the event, so a listener finds the value and the visuals already updated.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
    return changed;
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    Set(Mathf::Lerp(min_, max_, t), true);
}

void Slider::SetRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue;
    Set(value_, true);
}

void Slider::FromPointer(Vector2 screen) {
    if (!interactable_ || !CanvasGroup::AllowsInteraction(gameObject())) {
        return;
    }
    auto* rt = GetComponent<RectTransform>();
    Vector2 local;
    if (!rt || !rt->ScreenToLocalPoint(screen, local)) {
        return;
    }
    Rect r = rt->LocalRect();
    // r.x is the rectangle's left edge in local space: with x = -100 and width 200, local.x = 50
    // gives 0.75. An empty rectangle gives 0 instead of dividing by zero.
    float t = direction == SliderDirection::LeftToRight
                  ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                  : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool h = direction == SliderDirection::LeftToRight;
    if (RectTransform* f = fill_.Get()) {
        Vector2 mx = f->AnchorMax();
        f->SetAnchorMin(h ? Vector2{0, f->AnchorMin().y} : Vector2{f->AnchorMin().x, 0});
        f->SetAnchorMax(h ? Vector2{t, mx.y} : Vector2{mx.x, t});
    }
    if (RectTransform* k = handle_.Get()) {
        Vector2 a0 = k->AnchorMin(), a1 = k->AnchorMax();
        if (h) {
            k->SetAnchors({t, a0.y}, {t, a1.y});
        } else {
            k->SetAnchors({a0.x, t}, {a1.x, t});
        }
    }
}

}  // namespace bh
