// The message shown when the nickname popup rejects a name: "ProfanityNicknamePopUp" with its
// "Root" (a dimmed backdrop, the message and "Root/OkButton", which hides it again).
//
// Owns: its objects (built when it awakes, unless content set root and okBtn).
// Rules: main thread; one Instance, the live one.
#pragma once

#include "platform/event.h"
#include "platform/scene.h"

namespace bh {

class Button;

class ProfanityNicknamePopUp final : public Component {
  public:
    static constexpr int kSortingOrder = 620;
    static ProfanityNicknamePopUp* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    void ToggleNicknamePopUp(bool on);
    bool IsShown() const;

    Handle<GameObject> root;
    Handle<Button> okBtn;

  private:
    void Build();
    static inline ProfanityNicknamePopUp* instance_ = nullptr;
    ConnectionBag connections_;
};

}  // namespace bh
