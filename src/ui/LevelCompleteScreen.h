// LevelCompleteScreen: a window for a won level with a counting-up gem label and a multiplied
// gem reward (x2, x3 or x5 by a repeating pattern), the first one free and later ones paid with a
// rewarded ad. LevelCompleteReward is its reward block.
//
// Nothing in the game opens this window: after every level the screen manager shows the
// game-over screen. Its template (kLevelCompleteTemplate) is registered with the other windows;
// the window appears only when a screen type is given this template.
//
// Owns: its subscriptions (gems, buttons), the count-up tween and the pending display of the
// decline button, all dropped with the window.
// Rules:
//  - Each show: the effect's label and the "awesome" block hidden, the gem total shown, the
//    fade played, the header "LEVEL COMPLETED!", the reward offered; "+0" counts up to
//    GemsReward over 0.5 s once the show animation has played, with "count_up_coins" at each
//    step while the label is visible.
//  - The offer needs levelOverRewardEnabled and a loaded rewarded ad; otherwise only the next
//    button shows. The pattern index advances once per offer and restarts after a received
//    reward. X2 shows the decline button at once, the others 1 s after the show animation.
//  - The reward button works once per show: the first reward of a save is free (and marks
//    ReceivedLevelCompleteReward), later ones need a granted rewarded ad.
//  - Decline and next go to the next level and ask for the store review.
// Main thread only.
#pragma once

#include <vector>

#include "data/config_assets.h"
#include "platform/async.h"
#include "platform/event.h"
#include "platform/tween.h"
#include "ui/WindowUI.h"

namespace bh {

class Animator;
class AudioManager;
class Button;
class FlyingsGems;
class GameManager;
class IGameDataService;
class IGameplayAds;
class IScreensAnalytics;
class Image;
class LevelCompleteScreen;
class Text;

inline constexpr const char* kLevelCompleteTemplate = "Screen/LevelCompleteScreen";

class LevelCompleteReward : public Component {
  public:
    static constexpr float kNoThanksDelay = 1.0f;

    Handle<LevelCompleteScreen> completeScreen;
    RewardMultiplierSettings rewardSettings;
    Handle<Button> rewardBtn;
    Handle<Button> noThanksBtn;
    Handle<Button> nextBtn;
    Handle<GameObject> awesomeBlock;
    Handle<Text> awesomeBlockValue;
    Handle<GameObject> videoIcon;
    Handle<Image> rewardBtnFront;
    Handle<Image> rewardBtnBack;
    Handle<Text> rewardBtnLabel;
    Handle<Text> rewardBtnValue;
    Handle<FlyingsGems> flyingGems;
    Handle<GameObject> flyingGemsTarget;
    std::vector<RewardMultiplierType> rewardPattern{RewardMultiplierType::X2};

    void Construct(Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    void Refresh();
    void ShowReward();
    RewardMultiplierType RewardType() const;
    int RewardValue() const;
    void ReceiveReward();
    void HideRewardButtons();
    void ShowRewardButtons();
    void ShowNoThanks();
    void OnRewardBtnClick();
    void OnNoThanksBtnClick();

    int CurrentPattern() const { return currentPattern_; }
    bool RewardClicked() const { return rewardClicked_; }

  private:
    GameManager* gameManager_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    IGameplayAds* ads_ = nullptr;
    IScreensAnalytics* analytics_ = nullptr;
    Sequence noThanksWaiting_;
    RoutineHandle noThanksAfterShow_;
    int currentPattern_ = -1;
    bool rewardClicked_ = false;
    ConnectionBag connections_;
};

class LevelCompleteScreen : public WindowUI {
  public:
    static constexpr float kCountUpSeconds = 0.5f;

    Handle<Animator> fadeAnimator;
    Handle<LevelCompleteReward> levelCompleteReward;
    Handle<Button> nextBtn;
    Handle<Text> txtHeader;
    Handle<Text> diamondsValueText;
    Handle<Text> gemsLabel;

    void Construct(Container& container) override;
    void OnDestroy() override;

    void AnimateGemsLabel();
    void OnNextBtnClick();
    void CloseAndProceedToMainMenu() { ForceHide(); }
    int LabelAnimatedValue() const { return labelAnimatedValue_; }
    // Runs `action` once the window's animator has played "LevelCompleteShow" (at once without
    // an animator); the routine belongs to `owner`.
    RoutineHandle AfterShowAnimation(Component& owner, std::function<void()> action);

  protected:
    void OnAwake() override;
    void OnShowBegin() override;

  private:
    GameManager* gameManager_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    IScreensAnalytics* analytics_ = nullptr;
    AudioManager* audio_ = nullptr;
    Tween countUp_;
    int labelAnimatedValue_ = 0;
    ConnectionBag connections_;
};

// The window's objects under `parent`: "LevelCompleteScreen/Content" with "Fade", "Panel/Header",
// "Panel/Gems/Value" (the gem total), "Panel/Earned" ("+N"), "Panel/RewardButton" (with "Back",
// "Label", "Value", "VideoIcon"), "Panel/NoThanksButton", "Panel/NextButton", "Panel/Awesome"
// (with "Value") and the flying gems.
GameObject& BuildLevelCompleteScreen(Container& container, Transform* parent,
                                     const RewardMultiplierSettings& looks);

}  // namespace bh
