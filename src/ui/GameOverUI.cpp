/*
 * Runs the screen shown after an attempt: it presents the result, offers rewarded ads and decides
 * where the player goes next. OnShowBegin resets the per-show flags, fills the texts for the mode
 * and outcome, and records what the buttons need later. A tap or a skip then either opens an
 * unlock popup or leaves through Continue, and the popup's own buttons finish the job. The flag
 * continued_ is the latch between these exits: handlers that leave the screen test it first and
 * set it on leaving, so one show is left once.
 */
#include "ui/GameOverUI.h"

#include <algorithm>
#include <cmath>

#include "data/bottles_settings.h"
#include "data/data_seams.h"
#include "data/facet.h"
#include "data/game_data_service.h"
#include "data/game_settings.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "gameplay/gameplay_ads.h"
#include "platform/analytics_sdk.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "ui/FlyingsGems.h"
#include "ui/MainMenuUI.h"
#include "ui/NicknamePopUp.h"
#include "ui/UIManager.h"
#include "ui/screens_analytics.h"
#include "ui/ui_kit.h"
#include "ui/ui_seams.h"
#include "world/WorldControl.h"

namespace bh {

namespace {

// The sign gives the direction of the turn; at 5 degrees per second a full turn takes 72 seconds.
constexpr float kLightsDegreesPerSecond = -5.0f;

}  // namespace

// Ads, services and analytics fall back to null objects, so the rest of the class calls them
// without a check. The other pointers may stay null and have to be tested at each use.
void GameOverUI::Construct(Container& container) {
    WindowUI::Construct(container);
    container_ = &container;
    gameManager_ = container.TryResolve<GameManager>();
    gamePlayControl_ = container.TryResolve<GamePlayControl>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    prefs_ = container.TryResolve<IPreferenceStore>();
    world_ = container.TryResolve<WorldControl>();
    random_ = container.TryResolve<Random>();
    ads_ = container.TryResolve<IGameplayAds>();
    if (!ads_) {
        ads_ = &IGameplayAds::Null();
    }
    lives_ = container.TryResolve<IChallengeLives>();
    leaderboardNotes_ = container.TryResolve<ILeaderboardNotifications>();
    services_ = container.TryResolve<IScreensServices>();
    if (!services_) {
        services_ = &IScreensServices::Null();
    }
    analytics_ = container.TryResolve<IScreensAnalytics>();
    if (!analytics_) {
        analytics_ = &IScreensAnalytics::Null();
    }
}

// Looked up on first use and again on later calls until it is found, so a leaderboard registered
// after Construct is still picked up. The result may be null.
ILeaderboardScreen* GameOverUI::Leaderboard() {
    if (!leaderboard_ && container_) {
        leaderboard_ = container_->TryResolve<ILeaderboardScreen>();
    }
    return leaderboard_;
}

// Construct already tries this lookup; a null result is retried here, so callers must still handle
// null.
ILeaderboardNotifications* GameOverUI::LeaderboardNotes() {
    if (!leaderboardNotes_ && container_) {
        leaderboardNotes_ = container_->TryResolve<ILeaderboardNotifications>();
    }
    return leaderboardNotes_;
}

// The handler ignores the event's argument and reads the total again, so the label shows what the
// service holds. It captures this, which is why OnDestroy has to disconnect it.
void GameOverUI::OnAwake() {
    if (gameDataService_) {
        gemsConn_ = gameDataService_->PlayerProgressService().OnChangeGems().Add([this](int) {
            if (diamondsValueText) {
                diamondsValueText->SetText(
                    std::to_string(gameDataService_->PlayerProgressService().Gems()));
            }
        });
    }
}

void GameOverUI::OnDestroy() {
    gemsConn_.Disconnect();
}

void GameOverUI::OnStart() {
    // Once per process, after the first remote configuration: the unlock levels of the normal
    // challenges and the chance of the extra-gems offer.
    StartRoutine(*this, [](GameOverUI* self) -> Task<> {
        // The screen comes in as a parameter, not a capture: parameters are kept in the
        // coroutine's frame across this wait, while the lambda object is a temporary. Until the
        // wait ends challengeUnlockLevels_ is empty, so OnSkipBtnClicked opens no challenge popup.
        co_await WaitUntil([self] { return self->services_->RemoteConfigFetched(); });
        if (self->gameDataService_) {
            for (const ChallengeData& c : self->challengeDatas) {
                if (!c.hard) {
                    self->challengeUnlockLevels_.push_back(
                        self->gameDataService_->ChallengeService().GetNormalChallengeUnlockLevel(
                            c.challengeId));
                }
            }
        }
        // The member is overwritten only when the key is found; otherwise the chance it already
        // has stays in force.
        double chance = 0;
        if (self->services_->TryGetRemoteDouble("extra_reward_chance", chance)) {
            self->extraRewardChance = float(chance);
        }
    }(this));
}

// Missing settings count as enabled, but an offer still needs a loaded ad, so a button is not
// shown for an ad that cannot start.
bool GameOverUI::IsRewardActive() const {
    const GameSettings* settings = GameSettings::Instance();
    const bool enabled = settings ? settings->LevelOverRewardEnabled() : true;
    return enabled && ads_->IsRewardedLoaded();
}

// The level that follows the total progress: with 11 levels done it is 12, and without a data
// service it is 1. The popup checks and the unlock levels are all compared with this number.
int GameOverUI::LevelAfterAttempt() const {
    return gameDataService_
               ? AddSaturated(gameDataService_->PlayerProgressService().TotalProgress(), 1)
               : 1;
}

// Reads the live won flag, not wonAttempt_, so callers must ask for the placement before they
// change that flag.
std::string GameOverUI::Placement() const {
    return gamePlayControl_ && gamePlayControl_->IsWon() ? "win_screen" : "fail_screen";
}

void GameOverUI::ToggleUI(bool on) {
    for (GameObject* o : UIToggleObjects) {
        uikit::SetActive(o, on);
    }
}

// The SDK is resolved on each call, and without one the event is dropped.
void GameOverUI::LogEvent(const std::string& name, std::vector<AnalyticsParam> params) {
    Container* c = GetScene().GetContainer();
    IAnalyticsSdk* sdk = c ? c->TryResolve<IAnalyticsSdk>() : nullptr;
    if (!sdk) {
        return;
    }
    sdk->LogEvent(name, params);
}

// --- showing ----------------------------------------------------------------------------------

void GameOverUI::OnShowBegin() {
    // The show event of the window base is not raised for this screen.
    hided_ = false;
    // The same window object serves many shows, so what the last one left behind is cleared before
    // anything is decided. A stale continued_ would make the buttons dead.
    continued_ = false;
    GameManager::GameOverScreenEnabled = true;
    isSkipScreen_ = false;
    needToShowChallengePopup_ = false;
    if (flyingGems) {
        flyingGems->Hide();
    }
    // Kept for this show: the layout below and OnRewardCollect use this copy, whatever later
    // happens to the live flag.
    wonAttempt_ = gamePlayControl_ && gamePlayControl_->IsWon();

    // The offer appears when the roll falls below the chance: with 0.3, a roll of 0.29 shows it
    // and 0.3 does not. Without a random source the roll is 1, so a chance of up to 1 gives no
    // offer.
    const bool offerGems =
        IsRewardActive() && (random_ ? random_->Value() : 1.0f) < extraRewardChance;
    uikit::SetActive(btnReward, offerGems);
    IPlayerProgressService* progress =
        gameDataService_ ? &gameDataService_->PlayerProgressService() : nullptr;
    if (diamondsValueText && progress) {
        diamondsValueText->SetText(std::to_string(progress->Gems()));
    }
    // Everything conditional is switched off first. The branches below only switch on what they
    // need, so a new optional object belongs in this list too, or it would survive from an earlier
    // show.
    for (GameObject* o : {timeRecord, jumpRecord, newLocationObj, personalBestObj,
                          endlessDistanceObj, towerJumpStarsRow, getStarBtn, tapToContinueObj,
                          tapToPlayNextObj, skipBtns, challengeUnlockedObj, gameModeUnlockedObj}) {
        uikit::SetActive(o, false);
    }
    if (failReasonText) {
        uikit::SetActive(&failReasonText->gameObject(), false);
    }
    uikit::SetActive(totalGems, true);

    // Mode and challenge are separate facts: a challenge can run in Normal mode, so code meant for
    // ordinary levels has to test both.
    const GameMode mode = GameManager::CurrentGameMode();
    const bool challenge = GameManager::ChallengeType != ChallengeType::None;
    auto header = [this](const std::string& text) {
        if (txtHeader) {
            txtHeader->SetText(text);
        }
    };

    if (wonAttempt_) {
        uikit::SetActive(tapToContinueObj, true);
        if (challenge) {
            if (GameManager::NewRecord) {
                header("NEW RECORD!");
                const ChallengeType t = GameManager::ChallengeType;
                // A TimeAndJumps challenge satisfies both tests and lights both record rows.
                uikit::SetActive(timeRecord,
                                 t == ChallengeType::Time || t == ChallengeType::TimeAndJumps);
                uikit::SetActive(jumpRecord,
                                 t == ChallengeType::Jumps || t == ChallengeType::TimeAndJumps);
                if (gameDataService_) {
                    IChallengeService& cs = gameDataService_->ChallengeService();
                    if (newRecordTimeText) {
                        newRecordTimeText->SetText(FormatChallengeTime(
                            cs.GetBestTimeChallengeResult(GameManager::ChallengeId)));
                    }
                    // Shown as the best result over the challenge's jump count: 12 and 20 give
                    // "12/20".
                    if (newRecordJumpText) {
                        newRecordJumpText->SetText(std::to_string(cs.GetBestJumpChallengeResult(
                                                       GameManager::ChallengeId)) +
                                                   "/" +
                                                   std::to_string(GameManager::ChallengeJumps));
                    }
                }
            } else {
                header("CHALLENGE COMPLETED!");
            }
        } else {
            header("LEVEL COMPLETED!");
            if (mode == GameMode::Normal) {
                if (gameManager_) {
                    gameManager_->ResetFailCount();
                }
                // Sets challengeData_ and needToShowChallengePopup_, which OnScreenClick uses when
                // the player taps on.
                CheckIsChallengeUnlocked();
                // The attempt is reported before the tries are reset, here and in
                // OnSkipBtnClicked, so the report comes while the old count still stands.
                analytics_->LevelTry(true);
                if (gameManager_) {
                    gameManager_->ResetTries();
                }
                uikit::SetActive(newLocationObj, true);
                if (world_ && progress) {
                    // The wording follows the count, colour tags aside: 0 gives "NEXT LVL IS", 1
                    // gives "1 LVL UNTIL" and 4 gives "4 LVLS UNTIL".
                    const int n = world_->LevelsUntilNextWorld(progress->TotalProgress());
                    if (untilNewLocationText) {
                        untilNewLocationText->SetText(
                            n < 1    ? "NEXT <color=white>LVL IS</color>"
                            : n == 1 ? "1 <color=white>LVL UNTIL</color>"
                                     : std::to_string(n) + " <color=white>LVLS UNTIL</color>");
                    }
                    if (newLocationText) {
                        newLocationText->SetText(world_->GetNextWorldLabelText() +
                                                 " <color=white>LOCATION</color>");
                    }
                }
                if (ILeaderboardScreen* board = Leaderboard()) {
                    board->Update2And3Position();
                }
            } else if (mode == GameMode::TowerJump) {
                // A star can be offered only while fewer than three are earned, which keeps the
                // plus one in OnGetStarBtnClicked within three.
                const bool offerStar = IsRewardActive() && GameManager::TowerJumpStars < 3;
                uikit::SetActive(getStarBtn, offerStar);
                uikit::SetActive(towerJumpStarsRow, true);
                towerJumpStars.Light(GameManager::TowerJumpStars);
                // The earned stars are stored now, so they count even if the player ignores the
                // offer; a watched ad stores the result again with one more.
                if (gameDataService_) {
                    gameDataService_->TowerJumpMode().SetTowerJumpResult(
                        GameManager::TowerJumpLevelIndex, GameManager::TowerJumpStars);
                }
                // The star offer takes the place of the gem offer, so the two rewarded buttons do
                // not appear together.
                if (offerStar) {
                    uikit::SetActive(btnReward, false);
                }
            }
        }
    } else {
        forceNextLevel_ = false;
        // This failure is counted before the threshold is tested below, so the attempt that brings
        // the count to the threshold already offers the skip.
        if (!challenge && mode == GameMode::Normal && gameManager_) {
            gameManager_->IncreaseFailCount();
        }
        // The cap keeps a failed attempt from reading as complete: a progress of 100 is shown as
        // 99%.
        header(std::to_string(std::min(GamePlayUI::LevelProgressWhenFailed, 99)) + "% COMPLETED");
        const int skipAfter = prefs_ ? prefs_->GetInt("skip_level_after_fail", 3) : 3;
        if (GameManager::failCount >= skipAfter && !GameManager::TutorialLevel && !challenge &&
            mode == GameMode::Normal) {
            // isSkipScreen_ makes OnScreenClick ignore taps, so this layout is left through its
            // buttons; forceNextLevel_ tells OnSkipBtnClicked that it must really advance the
            // level.
            uikit::SetActive(skipBtns, true);
            forceNextLevel_ = true;
            isSkipScreen_ = true;
        } else {
            uikit::SetActive(tapToContinueObj, true);
            // Only an attempt ended by its limit has a limit to name; a fall or a fire has none.
            if (challenge && mode == GameMode::Normal && !GameManager::TutorialLevel &&
                !GameManager::TouchedGround && GamePlayUI::LimitFailed && failReasonText) {
                failReasonText->SetText(GameManager::FailReasonTime ? "OUT OF TIME"
                                                                    : "NO JUMPS LEFT");
                uikit::SetActive(&failReasonText->gameObject(), true);
            }
        }
        if (ILeaderboardScreen* board = Leaderboard()) {
            board->Update8And10Position();
        }
        analytics_->LevelFailed();
    }

    // This runs after the won and failed branches alike, so with a data service the header they
    // set is replaced here.
    if (mode == GameMode::Endless) {
        BottleControl* bottle = gameManager_ ? gameManager_->bottle.Get() : nullptr;
        const float d = bottle ? bottle->TraveledDistance() : 0.0f;
        // Each full 10 units of distance earn 14 gems: 57.3 gives 5 full steps and 70 gems, and
        // 9.9 gives none. Without a bottle the distance is 0.
        const int earned = int(std::floor(d / 10.0f)) * 14;
        if (gemsLabel) {
            gemsLabel->SetText("+" + std::to_string(earned));
        }
        if (gameDataService_) {
            IEndlessMode& endless = gameDataService_->EndlessMode();
            endless.SetEndlessModePlayed(true);
            if (events_) {
                events_->Write("reward", {{"kind", "endless"}, {"gems", earned}});
            }
            // The run's gems are credited as the screen opens, while the branch for other modes
            // below only writes the label. progress is not null here, because it comes from the
            // service tested above.
            progress->AddGems(earned);
            uikit::SetActive(endlessDistanceObj, true);
            if (endlessTravelledDistance) {
                endlessTravelledDistance->SetText(std::to_string(int(std::floor(d))) + " m");
            }
            // The board is given the record as it stands before IsNewEndlessRecord is asked about
            // this run.
            if (ILeaderboardScreen* board = Leaderboard()) {
                board->EndlessRunFinished(endless.EndlessModeRecord(), d);
            }
            if (endless.IsNewEndlessRecord(d)) {
                header("NEW RECORD!");
                // The reminder is prepared only after a new record, and not for a player whose
                // position when leaving was 1.
                if (ILeaderboardNotifications* notes = LeaderboardNotes();
                    notes && endless.PlayerPositionWhenLeft() != 1) {
                    notes->PrepareLeaderboard12hNotification("leaderboard_12h");
                }
            } else {
                header("COMPLETED");
                if (personalBestText) {
                    personalBestText->SetText(
                        std::to_string(int(std::floor(endless.EndlessModeRecord()))) + "m");
                }
                uikit::SetActive(personalBestObj, true);
            }
        }
        if (GamePlayUI* hud = GamePlayUI::Instance()) {
            hud->SetZeroHealth();
        }
        if (gameDataService_) {
            gameDataService_->GameModesService().SetModePlayed(GameMode::Endless);
        }
        if (ILeaderboardScreen* board = Leaderboard()) {
            board->Update5And9Position();
        }
    } else {
        int earned = 0;
        if (mode == GameMode::TowerJump) {
            const int stars = GameManager::TowerJumpStars;
            // One, two or three stars give 55, 65 or 75 gems; any other count gives 50.
            earned = stars >= 1 && stars <= 3 ? 45 + 10 * stars : 50;
        } else if (gameManager_) {
            earned = gameManager_->GemsReward();
        }
        if (gemsLabel) {
            gemsLabel->SetText("+" + std::to_string(earned));
        }
    }
    // An endless run shows its gems however it ended; other modes show them only after a win,
    // though the label has been filled in either case.
    uikit::SetActive(gems, mode == GameMode::Endless || wonAttempt_);
    ToggleUI(GameManager::uiEnabled);
}

// The flag goes up as hiding begins, so a tap that lands while the window is on its way out is
// ignored by OnScreenClick.
void GameOverUI::OnHideBegin() {
    hided_ = true;
    WindowUI::OnHideBegin();
}

void GameOverUI::Update() {
    if (lightsTr) {
        // Scaling by the frame time keeps the speed the same at any frame rate: a 0.02 second
        // frame turns the lights by 0.1 degree.
        lightsTr->SetLocalRotation(
            lightsTr->LocalRotation() *
            Quaternion::Euler(0, 0, kLightsDegreesPerSecond * float(GetTime().deltaTime)));
    }
}

// Read from the objects' own active flags, so there is no second state to keep in step. A popup
// object that is not assigned counts as closed.
bool GameOverUI::PopupOpen() const {
    return (challengeUnlockedObj && challengeUnlockedObj->ActiveSelf()) ||
           (gameModeUnlockedObj && gameModeUnlockedObj->ActiveSelf());
}

// --- rewarded offers --------------------------------------------------------------------------

void GameOverUI::OnRewardCollect() {
    // The button goes before the ad is asked for, so a second tap cannot request another one.
    uikit::SetActive(btnReward, false);
    if (wonAttempt_) {
        analytics_->CompleteScreenRewardClick(kExtraRewardGems);
    }
    // The ad's callback may come after this screen is gone. It therefore holds a handle and looks
    // the screen up again, where a captured this could dangle.
    Handle<GameOverUI> self(this);
    ads_->ShowRewarded(
        [self] {
            GameOverUI* s = self.Get();
            if (s && s->gameDataService_) {
                if (s->events_) {
                    s->events_->Write("reward",
                                      {{"kind", "extra_gems"}, {"gems", kExtraRewardGems}});
                }
                s->gameDataService_->PlayerProgressService().AddGems(kExtraRewardGems);
            }
            // The gems above are credited whether or not the effect can be seen; only the
            // animation depends on its object being active.
            if (s && s->flyingGems && s->flyingGems->gameObject().ActiveInHierarchy()) {
                s->flyingGems->Show(true);
            }
        },
        "get_gems", "core_gems");
}

void GameOverUI::OnGetStarBtnClicked() {
    uikit::SetActive(getStarBtn, false);
    Handle<GameOverUI> self(this);
    ads_->ShowRewarded(
        [self] {
            GameOverUI* s = self.Get();
            if (!s) {
                return;
            }
            // With 2 stars earned this lights 3 and stores 3. GameManager::TowerJumpStars itself
            // is left unchanged, so it still means the stars won in play.
            s->towerJumpStars.Light(std::min(GameManager::TowerJumpStars + 1, 3));
            if (s->gameDataService_) {
                s->gameDataService_->TowerJumpMode().SetTowerJumpResult(
                    GameManager::TowerJumpLevelIndex, GameManager::TowerJumpStars + 1);
            }
        },
        "get_star", "get_tower_jump_star");
}

// --- the way on -------------------------------------------------------------------------------

void GameOverUI::Continue(const std::string& placement) {
    // The latch is set before the ad is requested, so taps during the ad find the screen already
    // left. Preparing the next scene is not done here; callers that need it do it themselves.
    continued_ = true;
    GameManager::GameOverScreenEnabled = false;
    ads_->ShowInterstitialIfAvailable(placement);
}

// Looks only at normal challenges, and the last match wins if several share a level. The result
// points into challengeDatas, so it is valid only while that list is unchanged.
const ChallengeData* GameOverUI::ChallengeUnlockingAt(int level) const {
    const ChallengeData* found = nullptr;
    if (!gameDataService_) {
        return nullptr;
    }
    for (const ChallengeData& c : challengeDatas) {
        if (!c.hard && gameDataService_->ChallengeService().GetNormalChallengeUnlockLevel(
                           c.challengeId) == level) {
            found = &c;
        }
    }
    return found;
}

// Raises the popup flag when the level is one of the unlock levels and at least one normal
// challenge is still locked. challengeData_ is replaced only when a challenge unlocks at this very
// level, so it may hold an earlier find; OnScreenClick makes the final decision about the popup.
void GameOverUI::CheckIsChallengeUnlocked() {
    const int level = LevelAfterAttempt();
    if (const ChallengeData* c = ChallengeUnlockingAt(level)) {
        challengeData_ = c;
    }
    needToShowChallengePopup_ = false;
    if (!gameDataService_) {
        return;
    }
    IChallengeService& cs = gameDataService_->ChallengeService();
    const auto& levels = cs.NormalChallengesUnlockLevels();
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) {
        return;
    }
    const auto& unlocked = cs.UnlockedChallenges();
    for (const ChallengeData& c : challengeDatas) {
        if (!c.hard &&
            std::find(unlocked.begin(), unlocked.end(), c.challengeId) == unlocked.end()) {
            needToShowChallengePopup_ = true;
            return;
        }
    }
}

// Due when the mode is unlocked, or the level just reached is its unlock level, and it has been
// neither announced nor played. The level test is needed because ToggleGameModeUnlocked unlocks
// the mode only when the popup opens. With no stored unlock level the value is 0, which no level
// from 1 up equals.
bool GameOverUI::TowerJumpPopupDue(int level) const {
    if (!gameDataService_ || GameManager::CurrentGameMode() != GameMode::Normal) {
        return false;
    }
    IGameModesService& modes = gameDataService_->GameModesService();
    const int unlockAt = prefs_ ? prefs_->GetInt("tower_jump_unlock", 0) : 0;
    return (modes.IsModeUnlocked(GameMode::TowerJump) || level == unlockAt) &&
           !modes.IsModeUnlockShown(GameMode::TowerJump) &&
           !modes.IsModePlayed(GameMode::TowerJump);
}

// Both callers ask about tower jump first. If both popups are due, this one keeps its unshown mark
// and can come up after a later level.
bool GameOverUI::EndlessPopupDue(int level) const {
    if (!gameDataService_ || GameManager::CurrentGameMode() != GameMode::Normal) {
        return false;
    }
    IGameModesService& modes = gameDataService_->GameModesService();
    const int unlockAt = prefs_ ? prefs_->GetInt("endless_unlock", 0) : 0;
    return (modes.IsModeUnlocked(GameMode::Endless) || level == unlockAt) &&
           !modes.IsModeUnlockShown(GameMode::Endless) && !modes.IsModePlayed(GameMode::Endless);
}

void GameOverUI::OnScreenClick() {
    if (isSkipScreen_ || continued_ || hided_ || PopupOpen()) {
        return;  // one way on per show; a popup takes its own buttons only
    }
    // Level, mode and placement are taken before any branch prepares a new scene, so the choices
    // below all refer to the attempt that has just ended.
    const int level = LevelAfterAttempt();
    const GameMode mode = GameManager::CurrentGameMode();
    const std::string placement = Placement();
    // After an endless run the leaderboard opens over what follows (a new run, below).
    if (mode == GameMode::Endless) {
        if (ILeaderboardScreen* board = Leaderboard()) {
            board->OpenAfterEndlessRun();
        }
    }
    if (needToShowChallengePopup_) {
        const auto* shown =
            gameDataService_ ? &gameDataService_->ChallengeService().ChallengesShown() : nullptr;
        // The flag alone is not enough: the popup opens only for a challenge that is neither shown
        // before nor already unlocked. In the other cases the tap simply continues.
        const bool showPopup =
            challengeData_ && shown &&
            std::find(shown->begin(), shown->end(), challengeData_->challengeId) == shown->end() &&
            !gameDataService_->ChallengeService().IsChallengeUnlocked(challengeData_->challengeId);
        if (showPopup) {
            ToggleChallengeUnlocked(true, level);
        } else {
            Continue(placement);
        }
    } else if (TowerJumpPopupDue(level)) {
        // Marked as shown before it opens, so the announcement is not repeated. The service needs
        // no check here, since TowerJumpPopupDue is false without one.
        gameDataService_->GameModesService().SetModeUnlockShown(GameMode::TowerJump);
        ToggleGameModeUnlocked(true, false);
    } else if (EndlessPopupDue(level)) {
        gameDataService_->GameModesService().SetModeUnlockShown(GameMode::Endless);
        ToggleGameModeUnlocked(true, true);
    } else {
        // A tower jump attempt leads back to its level list, while the scene behind is prepared by
        // the common path below.
        if (mode == GameMode::TowerJump) {
            if (MainMenuUI* menu = MainMenuUI::Instance()) {
                menu->OpenTowerJumpLevels();
            }
        }
        Continue(placement);
        if (gameManager_) {
            if (mode == GameMode::Endless) {
                gameManager_->PrepareSceneForEndless();
            } else {
                gameManager_->PrepareScene();
                if (MainMenuUI* menu = MainMenuUI::Instance()) {
                    menu->ToggleChallengesBtn(true);
                }
            }
        }
    }
    GameManager::GameOverScreenEnabled = false;
}

// Serves the skip button and is also called by ToggleChallengeUnlocked when it finds no challenge
// to show. Only the part under skipping advances the level; the popup checks after it run in both
// cases.
void GameOverUI::OnSkipBtnClicked() {
    if (continued_) {
        return;
    }
    // Copied because the member is cleared below, while the end of the method still has to know
    // whether a level was skipped.
    const bool skipping = forceNextLevel_;
    if (skipping) {
        if (gameManager_) {
            gameManager_->ResetFailCount();
        }
        if (gameDataService_ && world_) {
            // The tasks are credited for the current world before the progress moves on, so a skip
            // that leads into another world still counts for the one it left.
            ITaskProgressService& tasks = gameDataService_->TaskProgressService();
            tasks.UpdateDailyTaskProgression(
                world_->GetCompleteLocationTaskID(world_->CurrentWorld()));
            tasks.UpdateDailyTaskProgression("completeLevels");
        }
        forceNextLevel_ = false;
        GameManager::GameOverScreenEnabled = false;
        const std::string ab =
            gameDataService_ ? gameDataService_->ABTesting().CombinedAB().value_or("") : "";
        // Sent before the progress is raised, so it carries the number of the level that was
        // skipped, not the next one.
        LogEvent("skip_used",
                 {{"ab_group", ab},
                  {"level_number", int64_t(world_ ? world_->CurrentWorldProgressLevel() : 0)}});
        analytics_->LevelTry(false);
        if (gameManager_) {
            gameManager_->ResetTries();
        }
        if (world_) {
            world_->SetCurrentWorldProgressLevel(
                AddSaturated(world_->CurrentWorldProgressLevel(), 1));
        }
        if (ILeaderboardScreen* board = Leaderboard()) {
            board->Update5And10Position();
        }
    }
    // Read again after the skip has been stored, so the unlock checks look at the progress as it
    // now stands.
    const int level = LevelAfterAttempt();
    CheckIsChallengeUnlocked();
    Log::Info("GameOverUI: skip to level {}, tower_jump_unlock {}, mode {}", level,
              prefs_ ? prefs_->GetInt("tower_jump_unlock", 0) : 0,
              int(GameManager::CurrentGameMode()));
    bool modePopup = false;
    if (TowerJumpPopupDue(level)) {
        gameDataService_->GameModesService().SetModeUnlockShown(GameMode::TowerJump);
        ToggleGameModeUnlocked(true, false);
        modePopup = true;
    } else if (EndlessPopupDue(level)) {
        gameDataService_->GameModesService().SetModeUnlockShown(GameMode::Endless);
        ToggleGameModeUnlocked(true, true);
        modePopup = true;
    }
    // Uses the levels that OnStart collected. The popup opens once per challenge, because
    // ToggleChallengeUnlocked adds it to the shown list.
    if (std::find(challengeUnlockLevels_.begin(), challengeUnlockLevels_.end(), level) !=
            challengeUnlockLevels_.end() &&
        challengeData_ && gameDataService_) {
        const auto& shown = gameDataService_->ChallengeService().ChallengesShown();
        if (std::find(shown.begin(), shown.end(), challengeData_->challengeId) == shown.end()) {
            ToggleChallengeUnlocked(true, level);
            return;
        }
    }
    // An open mode popup holds the screen here; its own buttons continue later. Continue comes
    // before SetIsWon because Placement reads the won flag.
    if (!modePopup) {
        Continue(Placement());
        // A skipped level restarts into the level skipped to; a won attempt stays won.
        if (skipping && gamePlayControl_) {
            gamePlayControl_->SetIsWon(false);
        }
    }
}

void GameOverUI::OnReplayBtnClicked() {
    if (continued_) {
        return;
    }
    if (gameManager_) {
        // Counted after the latch test, so a double tap adds one, not two.
        gameManager_->TryAgainClickedCount += 1;
    }
    Continue("fail_screen");
}

// Both unlock popups share one timer. Stopping it first keeps an earlier delay from showing its
// button, and the handle covers a button destroyed before the delay ends.
void GameOverUI::ShowLaterButtonAfterDelay(GameObject* button) {
    uikit::SetActive(button, false);
    laterTimer_.Stop();
    Handle<GameObject> h(button);
    laterTimer_ = GetEngine().Async().Timer(*this, kLaterButtonDelay,
                                            [h] { uikit::SetActive(h.Get(), true); });
}

void GameOverUI::ToggleChallengeUnlocked(bool show, int level) {
    uikit::SetActive(challengeUnlockedObj, show);
    if (!show) {
        return;
    }
    // Two different skins bought with gems (not the default one); a smaller pool shows what it
    // has.
    drawnBottles_.clear();
    if (bottlesSettings) {
        std::vector<EBottleType> pool;
        for (const BottleData& b : bottlesSettings->bottleList) {
            if (b.groupType == EBottleGroupType::ForCurrency &&
                b.bottleType != EBottleType::BottleDefault) {
                pool.push_back(b.bottleType);
            }
        }
        // Erasing each drawn entry makes the second draw differ from the first: a pool of 3 leaves
        // 2 to choose from. The loop ends early on an empty pool, and without a random source the
        // first entries are taken in order.
        for (int i = 0; i < 2 && !pool.empty(); ++i) {
            const int index = random_ ? random_->Range(0, int(pool.size())) : 0;
            drawnBottles_.push_back(pool[size_t(index)]);
            pool.erase(pool.begin() + index);
        }
    }
    // Labels without a skin are hidden: with one skin drawn, the first label gets its name and the
    // second disappears.
    for (size_t i = 0; i < bottleLabels.size(); ++i) {
        if (Text* label = bottleLabels[i]) {
            const bool has = i < drawnBottles_.size();
            uikit::SetActive(&label->gameObject(), has);
            if (has) {
                label->SetText(std::string(BottleTypeName(drawnBottles_[i])));
            }
        }
    }
    // Looked up afresh for this level, because CheckIsChallengeUnlocked leaves an older find in
    // place when nothing matches. currentChallengeData_ is the one OnPlayNowBtnClicked starts.
    challengeData_ = ChallengeUnlockingAt(level);
    currentChallengeData_ = challengeData_;
    if (!challengeData_) {
        Log::Warning(
            "Looks like bad logic, we found no challengeData but popup has shown. Hiding.");
        // The popup was activated at the top, so it is closed again before the normal way on is
        // taken. With challengeData_ null, OnSkipBtnClicked reopens it only if its own check finds
        // a challenge.
        uikit::SetActive(challengeUnlockedObj, false);
        OnSkipBtnClicked();
        return;
    }
    if (gameDataService_) {
        gameDataService_->ChallengeService().ChallengesShownAdd(challengeData_->challengeId);
    }
    if (challengeNumberText) {
        // The zero is part of the text: id 7 reads "CHALLENGE #07".
        challengeNumberText->SetText("CHALLENGE #0" + std::to_string(challengeData_->challengeId));
    }
    ShowLaterButtonAfterDelay(maybeLaterBtn);
}

void GameOverUI::ToggleGameModeUnlocked(bool show, bool endless) {
    uikit::SetActive(gameModeUnlockedObj, show);
    if (!show) {
        return;
    }
    // Both pictures go off before one goes on, since the popup is shared and may still show the
    // other mode.
    uikit::SetActive(endlessImage, false);
    uikit::SetActive(towerJumpImage, false);
    gameModeUnlocked_ = true;
    ShowLaterButtonAfterDelay(gameModeMaybeLaterBtn);
    Log::Info("EndlesModeUnlocked: {}", endlessModeUnlocked_);
    // OnPlayGameModeBtnClicked reads this to know which mode its button starts.
    endlessModeUnlocked_ = endless;
    uikit::SetActive(endless ? endlessImage : towerJumpImage, true);
    if (gameModeTitle) {
        gameModeTitle->SetText(endless ? "ENDLESS MODE UNLOCKED!" : "TOWER JUMP UNLOCKED!");
    }
    // The mode is unlocked by showing the popup, so it stays available even if the player chooses
    // to play it later.
    if (gameDataService_) {
        gameDataService_->GameModesService().UnlockGameMod(endless ? GameMode::Endless
                                                                   : GameMode::TowerJump);
    }
}

void GameOverUI::OnPlayNowBtnClicked() {
    if (continued_ || !currentChallengeData_ || !gameDataService_ || !gameManager_) {
        return;
    }
    IChallengeService& cs = gameDataService_->ChallengeService();
    // Tested before the latch is set: with no lives left the refill popup opens and this screen
    // stays usable, so the player can try again after a refill.
    if (cs.ChallengeHealth() < 1) {
        if (lives_) {
            lives_->ToggleRefillLivesPopUp(true);
        }
        return;
    }
    // One life is paid per start, through the lives component if there is one and otherwise
    // straight in the service, where 3 becomes 2. Infinite health skips both.
    if (!GameManager::InfiniteChallengeHealth) {
        if (lives_) {
            lives_->HealthCount(-1);
        } else {
            cs.SetChallengeHealth(cs.ChallengeHealth() - 1);
        }
    }
    // The latch is set directly, not through Continue, so starting a challenge requests no
    // interstitial.
    continued_ = true;
    GameManager::GameOverScreenEnabled = false;
    // A copy, so the event logged after the scene change does not depend on what the pointer
    // refers to by then.
    const ChallengeData data = *currentChallengeData_;
    uikit::SetActive(challengeUnlockedObj, false);
    gameManager_->PrepareSceneForChallenge(data, data.challengeId);
    LogEvent("challenge_start",
             {{"ab_group", gameDataService_->ABTesting().CombinedAB().value_or("")},
              {"challenge_number", int64_t(data.challengeId)},
              {"challenge_difficulty", std::string(data.hard ? "hard" : "normal")}});
}

void GameOverUI::OnMaybeLaterBtnClicked() {
    if (continued_) {
        return;
    }
    Continue(Placement());
}

void GameOverUI::OnMaybeLaterGameModeBtnClicked() {
    if (continued_) {
        return;
    }
    Continue(Placement());
    // Set only when the player puts the mode off; starting it from the popup leaves this mark
    // alone.
    if (gameDataService_) {
        gameDataService_->GameModesService().SetNewGameModeUnlocked(true);
    }
}

void GameOverUI::OnPlayGameModeBtnClicked() {
    if (continued_ || !gameManager_ || !gameDataService_) {
        return;
    }
    IGameModesService& modes = gameDataService_->GameModesService();
    MainMenuUI* menu = MainMenuUI::Instance();
    if (endlessModeUnlocked_) {
        modes.SetModeDisableNotification(GameMode::Endless);
        // Without a preference store the name counts as missing. This path returns before the
        // latch is set, so the button still works if the player cancels the name.
        if (!prefs_ || !prefs_->HasKey("nickname")) {
            // The name comes first: the popup's OK starts the run, its cancel leaves this
            // popup open.
            if (NicknamePopUp* popup = NicknamePopUp::Instance()) {
                popup->ToggleNicknamePopUp(true);
            }
            return;
        }
        continued_ = true;
        GameManager::GameOverScreenEnabled = false;
        gameManager_->PrepareSceneForEndless();
        if (menu) {
            menu->ToggleEndlessLobby(true);
            menu->ToggleChallengesBtn(false);
        }
        return;
    }
    continued_ = true;
    GameManager::GameOverScreenEnabled = false;
    // Set before the scene is prepared, so the preparation can already see that the run came from
    // this popup.
    GameManager::StartFromTowerJumpPopUp = true;
    gameManager_->PrepareSceneForTowerJump(firstTowerJumpData, 1);
    modes.SetModeDisableNotification(GameMode::TowerJump);
    if (menu) {
        menu->ToggleChallengesBtn(false);
    }
}

}  // namespace bh
