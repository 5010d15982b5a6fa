// SettingsPanel: the drop-down row under the main menu's settings button (sound, manage
// consent, consent platform, rate us).
//
// Rules: states hidden -> showing -> shown -> hiding -> hidden; ChangeSate is refused while a
// change is under way; ForceHide returns to hidden at once (background width 45, buttons at
// scale 0). The panel is 390 units wide, 500 with the consent-platform button, 110 less after a
// five-star rating (whose rate-us button then never pops in). The vibration button stays hidden.
#pragma once

#include <vector>

#include "platform/async.h"
#include "platform/scene.h"

namespace bh {

class IGameDataService;
class IScreensServices;
class RectTransform;

class SettingsPanel : public Component {
  public:
    static constexpr float kTimeToShowPanel = 0.15f;
    static constexpr float kClosedWidth = 45;

    GameObject* panel = nullptr;  // the object switched on while shown
    RectTransform* settingsBg = nullptr;
    GameObject* soundButton = nullptr;
    GameObject* vibroButton = nullptr;
    GameObject* cmpButton = nullptr;
    GameObject* manageConsentButton = nullptr;
    GameObject* rateUsButton = nullptr;
    float panelWidth = 390;

    void Construct(Container& container) override;
    void Start() override;
    void Update() override;

    void ChangeSate();
    void Show();
    void Hide();
    void ForceHide();
    bool IsShow() const { return isShow_; }
    bool IsTweening() const { return isTweening_; }

  private:
    std::vector<GameObject*> Buttons() const;
    IGameDataService* gameDataService_ = nullptr;
    IScreensServices* services_ = nullptr;
    bool isShow_ = false;
    bool isTweening_ = false;
    float timer_ = 0;
};

}  // namespace bh
