/*
 * Holds a text and edits it at its end while focused. Setters, typing and Backspace meet in Apply,
 * which stores the text, refreshes the attached components and then notifies if asked to. Focus
 * connects the engine's text and key events, and DeactivateInputField disconnects them and reports
 * the final text, with focused_ keeping the two paired.
 */
#include "platform/ui_input_field.h"

#include "platform/engine.h"
#include "platform/ui_canvas_group.h"
#include "platform/utf8.h"

namespace bh {

std::string InputField::Limited(std::string_view text) const {
    std::string clean = Utf8::Sanitize(text, false);
    if (characterLimit_ > 0) {
        clean.resize(Utf8::Prefix(clean, size_t(characterLimit_)).size());
    }
    return clean;
}

bool InputField::Apply(std::string text, bool notify) {
    // Setting the same text still refreshes, which brings components attached since the last
    // change up to date without raising an event.
    if (text == text_) {
        Refresh();
        return false;
    }
    text_ = std::move(text);
    Refresh();
    if (notify) {
        std::string copy = text_;  // a handler may change the field again
        onValueChanged.Invoke(copy);
    }
    return true;
}

void InputField::SetText(std::string_view text) {
    Apply(Limited(text), true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    Apply(Limited(text), false);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Apply(Limited(text_), true);
}

void InputField::Insert(std::string_view typed) {
    std::string clean = Utf8::Sanitize(typed, false);
    if (characterLimit_ > 0) {
        size_t have = Utf8::Length(text_);
        // The comparison guards the unsigned subtraction against wrapping. With a limit of 10 and
        // 8 characters present, room is 2 and typing "abc" adds "ab".
        size_t room = have >= size_t(characterLimit_) ? 0 : size_t(characterLimit_) - have;
        clean.resize(Utf8::Prefix(clean, room).size());
    }
    if (!clean.empty()) {
        Apply(text_ + clean, true);
    }
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) {
        t->Settings().richText = false;
        t->SetText(text_);
    }
    if (Graphic* p = placeholder_.Get()) {
        p->SetEnabled(text_.empty());
    }
}

void InputField::Focus() {
    // Refusing a second focus keeps one key press from being handled by two sets of connections.
    if (focused_ || !interactable_ || !IsActiveAndEnabled() ||
        !CanvasGroup::AllowsInteraction(gameObject())) {
        return;
    }
    focused_ = true;
    Input& input = GetEngine().GetInput();
    input.SetTextInputActive(true);
    textConn_ = input.OnText.Add([this](const TextInputEvent& e) { Insert(e.text); });
    keyConn_ = input.OnKey.Add([this](const KeyEvent& k) {
        if (!k.down) {
            return;
        }
        if (k.key == "Backspace" && !text_.empty()) {
            std::string t = text_;
            Utf8::PopBack(t);
            Apply(std::move(t), true);
        } else if (k.key == "Return" || k.key == "Enter") {
            DeactivateInputField();
        }
    });
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the event, so an onEndEdit handler that ends or disables the field again
    // returns at the guard and the event is not repeated.
    focused_ = false;
    textConn_.Disconnect();
    keyConn_.Disconnect();
    GetEngine().GetInput().SetTextInputActive(false);
    // A copy, because a handler may change text_ while the argument is still in use.
    std::string copy = text_;
    onEndEdit.Invoke(copy);
}

void InputField::OnSelect() {
    Focus();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

}  // namespace bh
