// InputField: a single-line text entry with a character limit.
// Rules:
//  - The limit counts characters (code points), never bytes; text that would exceed it is cut
//    at a character boundary, so a multi-byte character is never split. 0 means no limit.
//  - Typed text arrives from Input::OnText while the field is focused (selected through the
//    event system by a press on it, or Focus()); control characters and malformed UTF-8 are
//    dropped. "Backspace" removes the last character; "Return" ends the edit.
//  - onValueChanged fires with the new text on every change (typing, Backspace, SetText);
//    SetTextWithoutNotify does not fire. onEndEdit fires with the text when the field loses
//    focus (a press elsewhere, Return, DeactivateInputField, disabling).
//  - The text shows in textComponent; the placeholder shows while the text is empty.
//  - While focused, Input::TextInputActive() is true (the window starts text input).
#pragma once

#include <string>

#include "platform/event.h"
#include "platform/ui_event_system.h"
#include "platform/ui_text.h"

namespace bh {

class InputField : public Component, public IPointerClickHandler, public ISelectHandler {
  public:
    void OnDisable() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    int CharacterLimit() const { return characterLimit_; }
    // Applies to the current text at once (cutting it when longer).
    void SetCharacterLimit(int limit);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool IsFocused() const { return focused_; }

    void SetTextComponent(Text* t) { textComponent_ = t; }
    void SetPlaceholder(Graphic* g) { placeholder_ = g; }

    // Focus without a press (opens the keyboard); and its end.
    void Focus();
    void DeactivateInputField();
    // What a text event inserts: appends as many characters as the limit allows.
    void Insert(std::string_view typed);

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    void OnPointerClick(const PointerEventData& e) override {}
    void OnSelect() override;
    void OnDeselect() override;

  private:
    bool Apply(std::string text, bool notify);
    void Refresh();
    std::string Limited(std::string_view text) const;

    std::string text_;
    int characterLimit_ = 0;
    bool interactable_ = true;
    bool focused_ = false;
    Handle<Text> textComponent_;
    Handle<Graphic> placeholder_;
    ScopedConnection textConn_;
    ScopedConnection keyConn_;
};

}  // namespace bh
