// ChallengesUI: the challenges screen, a panel of the main menu with two tabs (normal and hard
// challenges), each a list of chapters of challenge cards with a coming-soon entry after them,
// the lives header, the chapter prize popup, the tab badges and the light rays behind the prize.
//
// Owns: the chapters it builds (from the chapter template, once remote configuration has ended),
// their cards, the prize popup's state.
// Rules:
//  - The list is built once; later changes reach it through the refreshes the game manager
//    raises at every level preparation (best results, and unlocks after a regular preparation),
//    through the lives changes (start buttons coloured playable while lives are left) and through
//    the cards' own handlers.
//  - Each tab's chapters are a list that scrolls with drags (touch or mouse) inside its view;
//    its height is one chapter height per chapter and one for the coming-soon entry, plus a
//    padding.
//  - Starting a challenge spends one life (not with the debug switch for infinite lives) and
//    builds its level through the game manager; with no life left the refill popup opens
//    instead; a closed card is refused. The screen stays open beneath the level, so winning or
//    losing returns to it with the card updated.
//  - Each frame: the light rays turn, every 0.5 s the unlock-now buttons follow whether a
//    rewarded ad is loaded, and the lives header is refreshed.
//  - It is the main menu's challenges seam. Instance is the live screen. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "data/config_assets.h"
#include "platform/async.h"
#include "platform/event.h"
#include "platform/scene.h"
#include "ui/ui_seams.h"

namespace bh {

class Button;
class Challenge;
class ChallengeChapter;
class ChapterReward;
class DailyWeeklyRewardVFX;
class GameManager;
class IGameDataService;
class IGameplayAds;
class IRewardService;
class IScreensServices;
class Image;
class MainMenuUI;
class RectTransform;
class Text;
class WorldControl;
struct BottlesSettings;

class ChallengesUI : public Component, public IChallengesScreen {
  public:
    static constexpr int kDefaultUnlockLevel = 99;
    static constexpr float kChapterHeight = 750;
    static constexpr float kListPadding = 275;
    static constexpr float kLightsDegreesPerSecond = 5;
    static constexpr float kUnlockNowRefresh = 0.5f;
    static constexpr const char* kChapterTemplate = "Challenges/Chapter";

    ChallengesDataList normalChallengesList;
    ChallengesDataList hardChallengesList;
    std::vector<ChallengeChapter*> challengeChapters;
    std::vector<Challenge*> normalChallenges;
    std::vector<Challenge*> hardChallenges;
    int unlockLevel = kDefaultUnlockLevel;
    bool isActive = false;
    bool normalChallengesTabOpened = true;
    float timer = 0;

    // Widgets, set by the layout.
    GameObject* root = nullptr;
    bh::ChapterReward* chapterReward = nullptr;
    DailyWeeklyRewardVFX* flyingsGems = nullptr;
    RectTransform* gemsRect = nullptr;
    Transform* lightsTr = nullptr;
    RectTransform* normalScrollViewRect = nullptr;
    RectTransform* hardScrollViewRect = nullptr;
    Transform* normalChallengesTr = nullptr;
    Transform* hardChallengesTr = nullptr;
    GameObject* normalChallengesObj = nullptr;
    GameObject* hardChallengesObj = nullptr;
    Button* normalChallengesBtn = nullptr;
    Button* hardChallengesBtn = nullptr;
    Button* backBtn = nullptr;
    Button* refillLivesBtn = nullptr;
    Text* healthTimerText = nullptr;
    Text* healthCountText = nullptr;
    Text* gemsText = nullptr;
    Transform* chapterNormalComingSoonTr = nullptr;
    Transform* chapterHardComingSoonTr = nullptr;
    Text* chapterNormalComingSoonText = nullptr;
    Text* chapterHardComingSoonText = nullptr;
    Color activeButtonPanelColor{1.0f, 0.84f, 0.2f, 1};
    Color inactiveButtonPanelColor{0.42f, 0.45f, 0.52f, 1};
    Color activeButtonColor{0.11f, 0.13f, 0.22f, 1};
    Color inactiveButtonColor{1, 1, 1, 1};
    Image* normalBtnPanel = nullptr;
    Image* hardBtnPanel = nullptr;
    Text* normalBtnText = nullptr;
    Text* hardBtnText = nullptr;
    GameObject* normalChallengesNotificationIcon = nullptr;
    GameObject* hardChallengesNotificationIcon = nullptr;
    const BottlesSettings* bottlesSettings = nullptr;

    static ChallengesUI* Instance() { return instance_; }

    void Construct(Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // IChallengesScreen: the main menu's button, badge and Back.
    void Toggle(bool on) override;
    bool CheckIsChallengeUnlockedAgain() override;
    bool IsOpen() const override { return isActive; }
    bool CloseTop() override;

    void TryStartLevel(const ChallengeData& data, int index);
    void UpdateInteractForButtons(int lives);
    void GemReward(int reward);
    void ChapterReward(EBottleType skin, bool hard);
    void NewChallengeUnlocked(bool normal);
    void OnChallengesUIBtnClicked(bool normal);
    void OnBackBtnClicked() { Toggle(false); }
    void LoadChallenges();
    void CheckIsUnlocked();
    void UpdateChallengeResults();
    void UpdateIsUnlocked();
    void UpdateHealthTimer();

    // Whether the card of this challenge id has a best result (any matching card counts).
    bool HasBestResult(int challengeId) const;
    Challenge* FindCard(int challengeId) const;
    bool Loaded() const { return loaded_; }
    IGameplayAds& Ads() const { return *ads_; }

  private:
    Task<> WaitForRemoteConfiguration();
    void BuildTab(const ChallengesDataList& list, Transform* parent);

    GameManager* gameManager_ = nullptr;
    IRewardService* rewardService_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    IGameplayAds* ads_ = nullptr;
    IScreensServices* services_ = nullptr;
    WorldControl* world_ = nullptr;
    Container* container_ = nullptr;
    RoutineHandle remoteWait_;
    ConnectionBag connections_;
    bool loaded_ = false;
    int normalChapterCount_ = 0;
    int hardChapterCount_ = 0;

    static inline ChallengesUI* instance_ = nullptr;
};

}  // namespace bh
