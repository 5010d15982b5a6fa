// RefillLivesPopUp: the challenge lives and their popup. At most 5 lives; while fewer are left one
// life comes back every 300 s, also while the game is closed or in the background. It runs the
// countdown each frame, credits the time that passed while the game was not running, is the only
// way the life count changes, schedules the lives-restored reminder and shows the popup where a
// rewarded ad earns one life.
//
// Rules:
//  - HealthCount keeps the lives within 0..5 (every write saves); at 1 life or fewer it schedules
//    the reminder at now + (5 - lives) x 300 s unless the skip flag is set, and flips the flag.
//  - The countdown starts one frame after the component starts and runs whether the popup is
//    shown or not; full lives hold it at 300 s. A countdown that reaches zero credits a life on
//    the next frame and restarts at exactly 300 s.
//  - Time away is credited from the last moment the countdown advanced: across a restart by the
//    wall clock (a clock set back credits nothing and never takes a life), after a focus change
//    by the monotonic clock (a change of the wall clock gives or takes nothing, and frames that
//    ran meanwhile are not counted twice).
//  - The ad button is interactable while a rewarded ad is loaded and lives are below 5 (checked
//    every 0.1 s). Instance is the live component. Main thread only.
#pragma once

#include <chrono>
#include <string>

#include "data/date_time.h"
#include "platform/async.h"
#include "platform/scene.h"
#include "ui/ui_seams.h"

namespace bh {

class Button;
class IChallengeService;
class IClock;
class IGameDataService;
class IGameplayAds;
class Image;
class Text;

class RefillLivesPopUp : public Component, public IChallengeLives {
  public:
    static constexpr int kMaxLives = 5;
    static constexpr float kLifeSeconds = 300;
    static constexpr float kButtonRefresh = 0.1f;
    static constexpr float kDimmedAlpha = 0.28f;
    static constexpr float kDimAlpha = 0.65f;
    static constexpr float kOpenSeconds = 0.35f;

    // Widgets, set by the layout.
    GameObject* refillLivesPopUp = nullptr;
    Image* refillLivesBackgroundImage = nullptr;
    Transform* refillLivesMainBackground = nullptr;
    Button* refillLivesAdBtn = nullptr;
    Button* refillLivesBackBtn = nullptr;
    Image* heartImage = nullptr;
    Image* buttonHeartImage = nullptr;
    Text* healthTimerText = nullptr;
    Text* refillLivesTimer = nullptr;
    Text* healthCountText = nullptr;

    // The countdown as last shown, in seconds (the challenges screen's header reads it).
    double TimeSpan = 0;
    DateTime timeWhenApplicationPaused;
    bool startUpdate = false;
    bool startDelay = false;
    float timer = 0;

    static RefillLivesPopUp* Instance() { return instance_; }

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    void HealthCount(int delta) override;
    void NotEnoughHealth() { ToggleRefillLivesPopUp(true); }
    void ToggleRefillLivesPopUp(bool on) override;
    bool IsShown() const;
    void OnRefillLivesBtnClicked();

    // One frame of the countdown.
    void UpdateHealthTimer(float frameSeconds);
    // Credits `elapsedSeconds` of time away; false (and nothing changes) when lives are full.
    bool TryAddHealth(double elapsedSeconds, double& leftoverSeconds);
    // The time since the countdown last advanced in an earlier run, by the wall clock.
    void CalculateTimeAfterRestart();
    // "04:59".
    static std::string FormatMinutesSeconds(double seconds);

  private:
    Task<> StartUp();
    IChallengeService* Challenges() const;
    void MarkAdvanced();
    void RefreshButtons();

    IGameDataService* gameDataService_ = nullptr;
    const IClock* clock_ = nullptr;
    IGameplayAds* ads_ = nullptr;
    std::chrono::microseconds lastAdvance_{0};
    RoutineHandle startUp_;
    // The texts last formatted (empty: none yet), with the whole second and the number of lives
    // they show.
    int shownSeconds_ = 0;
    std::string shownTimer_;
    std::string shownRefillTimer_;
    int shownLives_ = 0;
    std::string shownCount_;

    static inline RefillLivesPopUp* instance_ = nullptr;
};

}  // namespace bh
