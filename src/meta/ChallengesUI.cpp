/*
 * Builds both tabs of challenge cards, keeps them in step with lives, results and unlocks, and
 * starts the chosen challenge. Start waits for the remote configuration and then LoadChallenges
 * makes the chapters, whose cards add themselves to normalChallenges and hardChallenges. From then
 * on events and OnEnable push refreshes down from chapters to cards, while Update polls the ad
 * state and the lives and gems texts. A card's click comes back up to TryStartLevel, which checks
 * the card and the lives before the game manager is called.
 */
#include "meta/ChallengesUI.h"

#include <algorithm>

#include "data/game_data_service.h"
#include "data/reward_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/gameplay_ads.h"
#include "meta/Challenge.h"
#include "meta/ChallengeChapter.h"
#include "meta/ChapterReward.h"
#include "meta/DailyWeeklyRewardVFX.h"
#include "meta/RefillLivesPopUp.h"
#include "meta/meta_events.h"
#include "platform/audio.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "ui/MainMenuUI.h"
#include "ui/ui_kit.h"
#include "world/WorldControl.h"

namespace bh {

void ChallengesUI::Construct(Container& container) {
    container_ = &container;
    gameManager_ = container.TryResolve<GameManager>();
    rewardService_ = container.TryResolve<IRewardService>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    world_ = container.TryResolve<WorldControl>();
    ads_ = container.TryResolve<IGameplayAds>();
    // ads_ and services_ fall back to defaults and are used without a null test elsewhere. The
    // other resolved pointers can stay null and are tested where they are used.
    if (!ads_) {
        ads_ = &IGameplayAds::Null();
    }
    services_ = container.TryResolve<IScreensServices>();
    if (!services_) {
        services_ = &IScreensServices::Null();
    }
}

void ChallengesUI::Awake() {
    instance_ = this;
    Handle<ChallengesUI> self(this);
    // Skips buttons the layout left unset, and each click finds the screen through a handle, so a
    // late click on a destroyed screen does nothing.
    auto bind = [&](Button* b, auto fn) {
        if (b) {
            b->onClick.AddForever([self, fn] {
                if (ChallengesUI* s = self.Get()) {
                    fn(*s);
                }
            });
        }
    };
    bind(backBtn, [](ChallengesUI& s) { s.OnBackBtnClicked(); });
    bind(normalChallengesBtn, [](ChallengesUI& s) { s.OnChallengesUIBtnClicked(true); });
    bind(hardChallengesBtn, [](ChallengesUI& s) { s.OnChallengesUIBtnClicked(false); });
    bind(refillLivesBtn, [](ChallengesUI&) {
        if (RefillLivesPopUp* p = RefillLivesPopUp::Instance()) {
            p->ToggleRefillLivesPopUp(true);
        }
    });
    // These handlers capture this directly, so they are valid only while the connections are held;
    // OnDestroy clears them for that reason.
    connections_ +=
        MetaEvents::LivesChanged().Add([this](int lives) { UpdateInteractForButtons(lives); });
    connections_ += GameManager::BestResultsUpdated().Add([this] { UpdateChallengeResults(); });
    connections_ += GameManager::ChallengesUnlockUpdated().Add([this] { UpdateIsUnlocked(); });
}

void ChallengesUI::OnDestroy() {
    connections_.Clear();
    // Another screen may have replaced this one as the instance in its own Awake, and that newer
    // pointer must survive.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void ChallengesUI::OnEnable() {
    // Results go first, because a hard card's lock depends on the best result of another card.
    // Before the chapters are built both loops have nothing to visit.
    UpdateChallengeResults();
    UpdateIsUnlocked();
}

void ChallengesUI::Start() {
    remoteWait_ = GetEngine().Async().StartRoutine(*this, WaitForRemoteConfiguration());
}

Task<> ChallengesUI::WaitForRemoteConfiguration() {
    // The routine belongs to this component and ends with it, so it may use `this`.
    IScreensServices* services = services_;
    // The condition captures the services pointer by value and needs nothing else from the screen.
    co_await WaitUntil([services] { return services->RemoteConfigFetched(); });
    // Loading must come first: it can lower unlockLevel, which CheckIsUnlocked then compares with
    // the player's progress.
    LoadChallenges();
    CheckIsUnlocked();
}

// --- building ---------------------------------------------------------------------------------

void ChallengesUI::BuildTab(const ChallengesDataList& list, Transform* parent) {
    int index = 0;
    for (const ChallengeChapterData& data : list.challengeChapterDatas) {
        GameObject* made = container_->Instantiate(kChapterTemplate, parent);
        ChallengeChapter* chapter = made ? made->GetComponent<ChallengeChapter>() : nullptr;
        // A template without a chapter would fail for every entry, so the whole tab is given up
        // after one error.
        if (!chapter) {
            Log::Error("challenges: the template '{}' has no chapter", kChapterTemplate);
            return;
        }
        made->SetName("Chapter" + std::to_string(index + 1));
        // index is passed before it is raised, because SetChallenges adds the 1 for its title
        // itself: the first chapter gets index 0, the name "Chapter1" and the title "CHAPTER 1".
        chapter->SetChallenges(data.challenges, index++, data, *this);
        challengeChapters.push_back(chapter);
    }
}

void ChallengesUI::LoadChallenges() {
    // Built once; an empty build (no content yet) may be built again.
    if ((loaded_ && !challengeChapters.empty()) || !container_) {
        return;
    }
    loaded_ = true;
    // The normal tab is built first so that hard cards, which look up their unlocking challenge
    // among the registered cards, find the normal results already loaded.
    BuildTab(normalChallengesList, normalChallengesTr);
    BuildTab(hardChallengesList, hardChallengesTr);
    normalChapterCount_ = int(normalChallengesList.challengeChapterDatas.size());
    hardChapterCount_ = int(hardChallengesList.challengeChapterDatas.size());

    auto comingSoon = [](Transform* entry, Text* text, int count) {
        // The new chapters were added behind the coming-soon entry, so it is moved back to the
        // last place. With 4 chapters built it then announces "CHAPTER 5".
        if (entry && entry->Parent()) {
            entry->SetSiblingIndex(int(entry->Parent()->Children().size()) - 1);
        }
        if (text) {
            text->SetText("CHAPTER " + std::to_string(count + 1));
        }
    };
    comingSoon(chapterNormalComingSoonTr, chapterNormalComingSoonText, normalChapterCount_);
    comingSoon(chapterHardComingSoonTr, chapterHardComingSoonText, hardChapterCount_);
    auto height = [](RectTransform* rect, int count) {
        if (rect) {
            // The list's anchors meet at a point, so its size is its size delta.
            rect->SetSizeDelta(
                {rect->SizeDelta().x, float(count + 1) * kChapterHeight + kListPadding});
        }
    };
    // The extra row in the height is for the coming-soon entry: 4 chapters give 5 chapter heights
    // plus the padding.
    height(normalScrollViewRect, normalChapterCount_);
    height(hardScrollViewRect, hardChapterCount_);

    // A change of lives before the build reached no cards, so the new ones are coloured from the
    // current count here.
    if (gameDataService_) {
        UpdateInteractForButtons(gameDataService_->ChallengeService().ChallengeHealth());
    }
    // Numbers run on across the chapters of a tab and start again at 1 for the hard tab, following
    // the order in which the cards registered.
    int n = 0;
    for (Challenge* card : normalChallenges) {
        card->SetNumber(++n);
    }
    n = 0;
    for (Challenge* card : hardChallenges) {
        card->SetNumber(++n);
    }
    if (!normalChallenges.empty() && gameDataService_) {
        // The minimum means this can only bring the threshold down: a threshold of 10 with
        // challenge 1 opening at level 8 becomes 8, while a later opening leaves it at 10.
        unlockLevel = std::min(
            unlockLevel, gameDataService_->ChallengeService().GetNormalChallengeUnlockLevel(1));
    }
}

// --- refreshes --------------------------------------------------------------------------------

void ChallengesUI::UpdateChallengeResults() {
    // Chapters are visited in build order, normal before hard, so hard cards check their unlocking
    // challenge against fresh normal results.
    for (ChallengeChapter* chapter : challengeChapters) {
        chapter->UpdateResults();
    }
}

void ChallengesUI::UpdateIsUnlocked() {
    for (ChallengeChapter* chapter : challengeChapters) {
        chapter->UpdateIsUnlocked();
    }
    // Runs after the cards because a newly opened one can set the service's ChallengesUnlocked
    // flag through NewChallengeUnlocked, and that flag alone is enough for the check.
    CheckIsUnlocked();
}

// Only ever opens the menu button and has no path that locks it again. With unlockLevel 8 it opens
// from a total progress of 7, or earlier when the service already has challenges marked as
// unlocked.
void ChallengesUI::CheckIsUnlocked() {
    if (!gameDataService_) {
        return;
    }
    const bool reached =
        gameDataService_->PlayerProgressService().TotalProgress() >= unlockLevel - 1 ||
        gameDataService_->ChallengeService().ChallengesUnlocked();
    if (MainMenuUI* menu = MainMenuUI::Instance(); menu && reached) {
        menu->UnlockChallengesBtn();
    }
}

// Having no lives only greys the buttons; the refusal itself happens in TryStartLevel.
void ChallengesUI::UpdateInteractForButtons(int lives) {
    for (ChallengeChapter* chapter : challengeChapters) {
        chapter->UpdateButtons(lives > 0);
    }
}

bool ChallengesUI::CheckIsChallengeUnlockedAgain() {
    if (!gameDataService_) {
        return false;
    }
    IChallengeService& cs = gameDataService_->ChallengeService();
    // Only normal cards count here, and before the tabs are built the empty list gives false.
    return std::any_of(normalChallenges.begin(), normalChallenges.end(), [&](const Challenge* c) {
        return c->isUnlocked && !cs.IsChallengePlayed(c->challengeData.challengeId);
    });
}

// Reads the flags on the cards, not the service's records, so a challenge without a card, or one
// whose card hasn't refreshed yet, counts as having no result.
bool ChallengesUI::HasBestResult(int challengeId) const {
    for (const auto* list : {&normalChallenges, &hardChallenges}) {
        for (const Challenge* c : *list) {
            if (c->challengeData.challengeId == challengeId && c->hasBestResult) {
                return true;
            }
        }
    }
    return false;
}

Challenge* ChallengesUI::FindCard(int challengeId) const {
    for (const auto* list : {&normalChallenges, &hardChallenges}) {
        for (Challenge* c : *list) {
            if (c->challengeData.challengeId == challengeId) {
                return c;
            }
        }
    }
    return nullptr;
}

// --- starting ---------------------------------------------------------------------------------

void ChallengesUI::TryStartLevel(const ChallengeData& data, int index) {
    if (!gameDataService_ || !gameManager_) {
        return;
    }
    // A closed card has no start button; a start that reaches here anyway is refused.
    Challenge* card = FindCard(data.challengeId);
    // The list lookup gives null for a challenge that has no card, and that is refused in the same
    // way as a closed one.
    if (!card || !card->isUnlocked) {
        Log::Warning("challenges: challenge {} is not open and does not start", data.challengeId);
        return;
    }
    IChallengeService& cs = gameDataService_->ChallengeService();
    RefillLivesPopUp* lives = RefillLivesPopUp::Instance();
    if (cs.ChallengeHealth() < 1) {
        if (lives) {
            lives->NotEnoughHealth();
        }
        return;
    }
    // The infinite setting skips only the charge; the test above for at least one life still
    // applies. The life is taken either through the popup or directly from the service, so one
    // start goes down one path, and it is taken before the scene is prepared.
    if (!GameManager::InfiniteChallengeHealth) {
        if (lives) {
            lives->HealthCount(-1);
        } else {
            cs.SetChallengeHealth(cs.ChallengeHealth() - 1);
        }
    }
    // The scene gets the card's number on its tab, while the analytics below log the challenge id;
    // the two can differ, since hard cards are numbered from 1 again.
    gameManager_->PrepareSceneForChallenge(data, index);
    MetaEvents::LogAnalytics(
        *this, "challenge_start",
        {{"ab_group", gameDataService_->ABTesting().CombinedAB().value_or("")},
         {"challenge_number", int64_t(data.challengeId)},
         {"challenge_difficulty", std::string(data.hard ? "hard" : "normal")}});
}

// --- prizes -----------------------------------------------------------------------------------

void ChallengesUI::GemReward(int reward) {
    // With the flying gems present the whole amount is handed to them and nothing is added here,
    // so only one of the two branches deals with a reward. The starting point may be null when the
    // lights aren't set.
    if (flyingsGems) {
        auto* from = lightsTr ? lightsTr->gameObject().GetComponent<RectTransform>() : nullptr;
        flyingsGems->Show(from, gemsRect, true, reward);
    } else if (gameDataService_) {
        gameDataService_->PlayerProgressService().AddGems(reward);
    }
}

void ChallengesUI::ChapterReward(EBottleType skin, bool hard) {
    (void)skin;  // the prize is gems or a random skin, never the chapter's own skin
    if (!rewardService_) {
        return;
    }
    const int gems = rewardService_->GetChapterGemReward(hard);
    Random* random = container_ ? container_->TryResolve<Random>() : nullptr;
    // Without a random source the kind is 0, which is one of the kinds that pay gems below.
    const int kind = random ? random->Range(0, 3) : 0;
    if (chapterReward) {
        chapterReward->SetRewardParameters(gems, kind);
    }
    if (AudioManager* audio = container_ ? container_->TryResolve<AudioManager>() : nullptr) {
        audio->Play("daily_chest");
    }
    // The gems are handed out here and don't depend on the popup being there. For kind 1 no gems
    // are paid, and the popup has already been told the kind.
    if (kind == 0 || kind == 2) {
        GemReward(gems);
    }
}

// --- tabs, badges, opening --------------------------------------------------------------------

void ChallengesUI::OnChallengesUIBtnClicked(bool normal) {
    uikit::SetActive(normalChallengesObj, normal);
    uikit::SetActive(hardChallengesObj, !normal);
    if (normalBtnPanel) {
        normalBtnPanel->SetColor(normal ? activeButtonPanelColor : inactiveButtonPanelColor);
    }
    if (hardBtnPanel) {
        hardBtnPanel->SetColor(normal ? inactiveButtonPanelColor : activeButtonPanelColor);
    }
    if (normalBtnText) {
        normalBtnText->SetColor(normal ? activeButtonColor : inactiveButtonColor);
    }
    if (hardBtnText) {
        hardBtnText->SetColor(normal ? inactiveButtonColor : activeButtonColor);
    }
    // Remembered so that Toggle reopens the screen on the same tab and NewChallengeUnlocked can
    // tell whether the player is already looking at it.
    normalChallengesTabOpened = normal;
    GameObject* icon = normal ? normalChallengesNotificationIcon : hardChallengesNotificationIcon;
    // The icon's state has to be read before it is switched off below. The menu badge goes only if
    // this tab's icon was on, so a visit to one tab doesn't clear a badge raised for the other.
    if (icon && icon->ActiveSelf()) {
        if (MainMenuUI* menu = MainMenuUI::Instance()) {
            menu->ToggleChallengesNotification(false);
        }
    }
    uikit::SetActive(icon, false);
}

void ChallengesUI::Toggle(bool on) {
    // Only opening can be refused, so closing works at any level. With unlockLevel 8 a world
    // progress of 6 gets the hint "Reach level 8 to unlock", and 7 opens the screen. Without the
    // world or the data service this test is skipped.
    if (on && gameDataService_ && world_ && world_->CurrentWorldProgressLevel() < unlockLevel - 1 &&
        !gameDataService_->ChallengeService().ChallengesUnlocked()) {
        if (MainMenuUI* menu = MainMenuUI::Instance()) {
            menu->ShowHint("Reach level " + std::to_string(unlockLevel) + " to unlock");
        }
        return;
    }
    uikit::SetActive(root, on);
    isActive = on;
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->ToggleSettingsBtn(!on);
        // On the normal tab the menu badge is cleared even if the tab's icon is already off, which
        // the tab switch below would not do.
        if (on && normalChallengesTabOpened) {
            uikit::SetActive(normalChallengesNotificationIcon, false);
            menu->ToggleChallengesNotification(false);
        }
    }
    if (on) {
        OnChallengesUIBtnClicked(normalChallengesTabOpened);
    }
}

// Closes one layer per call, from the top down: the lives popup, then the chapter prize, then the
// screen itself. False tells the caller that nothing here was open.
bool ChallengesUI::CloseTop() {
    if (RefillLivesPopUp* lives = RefillLivesPopUp::Instance(); lives && lives->IsShown()) {
        lives->ToggleRefillLivesPopUp(false);
        return true;
    }
    if (chapterReward && chapterReward->IsShown()) {
        chapterReward->Toggle(false);
        return true;
    }
    if (isActive) {
        Toggle(false);
        return true;
    }
    return false;
}

void ChallengesUI::NewChallengeUnlocked(bool normal) {
    if (gameDataService_) {
        // With this flag set, CheckIsUnlocked and Toggle let the player in whatever the level.
        gameDataService_->ChallengeService().SetChallengesUnlocked(true);
    }
    MainMenuUI* menu = MainMenuUI::Instance();
    if (menu) {
        menu->ToggleChallengesNotification(true);
    }
    uikit::SetActive(normalChallengesNotificationIcon, normal);
    uikit::SetActive(hardChallengesNotificationIcon, !normal);
    // A player who already has this tab open sees the new card at once, so the icon and the menu
    // badge just raised are taken down again.
    if (isActive && normalChallengesTabOpened == normal) {
        uikit::SetActive(normal ? normalChallengesNotificationIcon : hardChallengesNotificationIcon,
                         false);
        if (menu) {
            menu->ToggleChallengesNotification(false);
        }
    }
}

// --- each frame -------------------------------------------------------------------------------

void ChallengesUI::Update() {
    const float dt = GetTime().deltaTime;
    if (lightsTr) {
        Vector3 e = lightsTr->LocalEulerAngles();
        // Scaled by the frame time, so the lights turn at the same speed at any frame rate.
        e.z -= kLightsDegreesPerSecond * dt;
        lightsTr->SetLocalEulerAngles(e);
    }
    timer += dt;
    // The ad state is asked once per period and shared by all cards, so a button can lag behind it
    // by up to one period. A tap in that gap is harmless to the card, which opens only from the
    // reward callback.
    if (timer >= kUnlockNowRefresh) {
        timer = 0;
        const bool loaded = ads_->IsRewardedLoaded();
        for (const auto* list : {&normalChallenges, &hardChallenges}) {
            for (Challenge* c : *list) {
                c->SetUnlockNowInteractable(loaded);
            }
        }
    }
    UpdateHealthTimer();
}

void ChallengesUI::UpdateHealthTimer() {
    if (!gameDataService_) {
        return;
    }
    const int lives = gameDataService_->ChallengeService().ChallengeHealth();
    if (healthTimerText) {
        RefillLivesPopUp* popup = RefillLivesPopUp::Instance();
        // "FULL" also appears when there is no popup, since the remaining time comes from it.
        healthTimerText->SetText(lives >= RefillLivesPopUp::kMaxLives || !popup
                                     ? "FULL"
                                     : RefillLivesPopUp::FormatMinutesSeconds(popup->TimeSpan));
    }
    if (healthCountText) {
        // Pads a single digit, so 3 lives read "03".
        healthCountText->SetText("0" + std::to_string(lives));
    }
    if (gemsText) {
        // Read again every frame, so the text follows any change of gems without an event.
        gemsText->SetText(std::to_string(gameDataService_->PlayerProgressService().Gems()));
    }
}

}  // namespace bh
