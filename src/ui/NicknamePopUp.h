// The nickname popup the endless mode asks for on its first play: "NicknamePopUp" with its
// "Root" (a dimmed backdrop, a panel, the input field "Root/NicknameInput" limited to 10
// characters, "Root/OkButton" and "Root/CancelButton").
//
// OK is interactable exactly while the input is not empty (spaces count). OK with a name the
// word list rejects shows the rejection message and the popup stays; an accepted name is stored
// as typed in the preference "nickname", the popup hides, the endless run is prepared, the
// game-modes menu closes, the main menu shows its endless lobby and hides its challenges
// button. Cancel hides the popup.
//
// Owns: its objects (built when it awakes, unless content set root and the widgets), the word
// list (the text resource "27LanguagesProfanityList"; missing: every name is accepted).
// Rules: main thread; one Instance, the live one.
#pragma once

#include <string>

#include "platform/event.h"
#include "platform/scene.h"
#include "ui/profanity_filter.h"

namespace bh {

class Button;
class InputField;
class IPreferenceStore;
class Resources;

class NicknamePopUp final : public Component {
  public:
    static constexpr const char* kNicknameKey = "nickname";
    static constexpr int kSortingOrder = 600;
    static NicknamePopUp* Instance() { return instance_; }

    void Construct(Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void ToggleNicknamePopUp(bool on);
    bool IsShown() const;
    // True when the name is acceptable.
    bool CheckForProfanity(const std::string& text) const {
        return filter_.CheckForProfanity(text);
    }
    void LoadProfanityList();

    int nicknameCharactersLimit = 10;
    Handle<GameObject> root;
    Handle<Button> okBtn;
    Handle<Button> cancelBtn;
    Handle<InputField> nicknameInputField;
    std::string _profanityFileName = ProfanityFilter::ProfanityFileName;

  private:
    void Build();
    void OnOk();
    void OnCancel();

    static inline NicknamePopUp* instance_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    const Resources* resources_ = nullptr;
    ProfanityFilter filter_{{}};
    ConnectionBag connections_;
};

}  // namespace bh
