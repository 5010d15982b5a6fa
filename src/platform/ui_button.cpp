/*
 * Keeps one graphic's tint in step with the button's state and passes clicks on to onClick.
 * ApplyTint works out the tint and records what it used; TintCurrent compares that record with the
 * present, and LateUpdate catches the changes that no handler here reports.
 */
#include "platform/ui_button.h"

#include "platform/ui_canvas_group.h"

namespace bh {

void Button::OnDisable() {
    // A button disabled while held must not come back pressed.
    pressed_ = false;
    ApplyTint();
}

void Button::SetInteractable(bool on) {
    if (on == interactable_ && TintCurrent()) {
        return;
    }
    interactable_ = on;
    if (!on) {
        pressed_ = false;
    }
    ApplyTint();
}

bool Button::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && !IsDestroyed() &&
           CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = target_.Get()) {
        return g;
    }
    return GetComponent<Graphic>();
}

// The structure check has to stay first: it stops the chain before tinted_, a raw pointer, is
// read.
bool Button::TintCurrent() const {
    // While the structure stays as it was at the last tint, the target graphic is the one tinted
    // then (setting another target asks for a new tint), and it is still alive.
    return tintStructure_ == GetScene().StructureVersion() &&
           tintInteraction_ == CanvasGroup::InteractionVersion() &&
           tintedColors_[0] == normalColor && tintedColors_[1] == pressedColor &&
           tintedColors_[2] == disabledColor && tinted_ && tinted_->Tint() == tint_;
}

void Button::LateUpdate() {
    if (!TintCurrent()) {
        ApplyTint();
    }
}

void Button::ApplyTint() {
    if (Graphic* g = TargetGraphic()) {
        tint_ = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
        g->SetTint(tint_);
        tinted_ = g;
        tintedColors_[0] = normalColor;
        tintedColors_[1] = pressedColor;
        tintedColors_[2] = disabledColor;
        tintStructure_ = GetScene().StructureVersion();
        tintInteraction_ = CanvasGroup::InteractionVersion();
    }
}

void Button::OnClick() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) {
        pressed_ = true;
        ApplyTint();
    }
}

// Not gated by IsInteractable, so a button switched off while held still lets go.
void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

// Shares OnClick with script clicks, so both pass the same interactable check.
void Button::OnPointerClick(const PointerEventData&) {
    OnClick();
}

}  // namespace bh
