// The five-star rate-us window (a WindowUI the screen manager shows): the stars, the hint that
// asks for a choice, the rate button (interactable once a star is chosen) and the exit button.
// Rating sends "rate_us" with "ab_group" and "rate_result" (1 to 5; 0 when closed without
// rating), marks the game as rated, opens the store page for five stars and records
// Rated5Stars; StateChanged(true/false) is raised when the window shows and hides.
//
// Owns: its layout (BuildRateUsScreen) and the subscriptions of its buttons.
// Rules: main thread. The buttons act only while this component is enabled.
#pragma once

#include <string>
#include <vector>

#include "platform/event.h"
#include "ui/WindowUI.h"

namespace bh {

class Button;
class Container;
class IGameDataService;
class RateUsStar;
class Transform;

class RateUsScreen final : public WindowUI {
  public:
    static inline Event<bool> StateChanged;

    void Construct(Container& container) override;
    void OnDestroy() override { connections_.Clear(); }

    void Show() override;
    void Hide() override;
    // Null: no star.
    void SelectStar(RateUsStar* star);
    void SendRateResult(int stars);
    void OnRateBtnClicked();
    void OnExitBtnClicked();
    int ActiveStars() const { return activeStars; }

    std::vector<Handle<RateUsStar>> starButtons;
    Handle<Button> exitBtn;
    Handle<Button> rateButton;
    Handle<GameObject> chooseStarsText;
    std::string url = "https://bottlehop.example/store";
    int activeStars = -1;

  protected:
    void OnAwake() override;

  private:
    IGameDataService* gameDataService_ = nullptr;
    Container* container_ = nullptr;
    ConnectionBag connections_;
};

// The window's objects under `parent`: its content with the dimmed backdrop, the card, the five
// stars ("Content/Card/Star1" to "Star5"), "Content/Card/RateButton" and
// "Content/Card/ExitButton".
GameObject& BuildRateUsScreen(Container& container, Transform* parent);

}  // namespace bh
