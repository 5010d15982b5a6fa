// Slider: a value between minValue and maxValue shown by a fill rectangle and a handle.
// Rules: the value is clamped (and rounded with wholeNumbers); onValueChanged fires when it
// changes, not for SetValueWithoutNotify. A press or a drag on the slider sets the value from
// the pointer's position along the slider's own rectangle (left to right, or bottom to top),
// while interactable (its flag and the canvas groups above). The fill's anchorMax and the
// handle's anchors follow the normalized value on the slider's axis.
#pragma once

#include "platform/event.h"
#include "platform/ui_event_system.h"
#include "platform/ui_rect_transform.h"

namespace bh {

enum class SliderDirection { LeftToRight, BottomToTop };

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
  public:
    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    void SetRange(float minValue, float maxValue);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    void SetFillRect(RectTransform* r) {
        fill_ = r;
        UpdateVisuals();
    }
    void SetHandleRect(RectTransform* r) {
        handle_ = r;
        UpdateVisuals();
    }

    Event<float> onValueChanged;

    void OnPointerDown(const PointerEventData& e) override { FromPointer(e.position); }
    void OnDrag(const PointerEventData& e) override { FromPointer(e.position); }

  private:
    bool Set(float v, bool notify);
    void FromPointer(Vector2 screen);
    void UpdateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool interactable_ = true;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
};

}  // namespace bh
