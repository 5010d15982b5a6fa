// Button: a clickable element with an onClick event and colour tints for its states.
// Rules: a click (through the event system, or a script's click by path through IClickable)
// raises onClick only while the button is interactable: its own flag, every canvas group above
// allowing interaction, active and enabled. The target graphic (the first Graphic on the button's
// object unless set) is tinted normalColor, pressedColor while held, disabledColor when not
// interactable; the tint multiplies the graphic's own colour. The tint is worked out again in
// LateUpdate only when something it reads may have changed (the scene's structure, a canvas
// group's interactable flag, the colours, the target graphic or its tint); setting the
// interactable flag it already has does no more than that check (screens set it every frame).
#pragma once

#include "platform/clickable.h"
#include "platform/event.h"
#include "platform/ui_event_system.h"
#include "platform/ui_graphic.h"

namespace bh {

class Button : public Component,
               public IClickable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    void LateUpdate() override;
    void OnDisable() override;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable and allowed by the canvas groups above, active and enabled.
    bool IsInteractable() const;

    void SetTargetGraphic(Graphic* g) {
        target_ = g;
        tintStructure_ = ~uint64_t(0);  // tinted again at the next LateUpdate
    }
    Graphic* TargetGraphic() const;

    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Event<> onClick;

    // IClickable
    bool IsClickable() const override { return IsInteractable(); }
    void OnClick() override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    bool IsPressed() const { return pressed_; }

  private:
    void ApplyTint();
    // Whether the last tint is what ApplyTint would set now.
    bool TintCurrent() const;
    bool interactable_ = true;
    bool pressed_ = false;
    Handle<Graphic> target_;
    // What the last tint was worked out from. The graphic tinted is read only while the structure
    // is as it was then: it cannot have been destroyed or freed since.
    Graphic* tinted_ = nullptr;
    Color tint_;
    Color tintedColors_[3];
    uint64_t tintStructure_ = ~uint64_t(0);
    uint64_t tintInteraction_ = 0;
};

// GameplayBackdrop: an invisible full-screen raycast target behind the screens. Taps that hit no
// other element land here and are raised as onPointerDown / onPointerUp for gameplay.
class GameplayBackdrop : public Graphic, public IPointerDownHandler, public IPointerUpHandler {
  public:
    GameplayBackdrop() { SetColor(Color::Clear()); }
    void Populate(UiDrawContext&, const RectTransform&, const Color&) override {}
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }

    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
};

}  // namespace bh
