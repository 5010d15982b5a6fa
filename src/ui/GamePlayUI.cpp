/*
 * Fills the in-game HUD from GameManager's static state and enforces the time and jump limits of
 * challenges and boss levels. A show writes the level labels, resets the counters and picks the
 * visible widgets, with the boss setup laid over the challenge setup. During play Update feeds
 * frame time to the timer, while jumps come in through the static ChallengeJump event. Both paths
 * end in ChallengeFailed when a limit is broken. The counters are static, so they outlive the
 * window and keep the last attempt's values until they are next reset.
 */
#include "ui/GamePlayUI.h"

#include <cmath>
#include <cstdio>

#include "data/facet.h"
#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelProgressControl.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "ui/UIManager.h"
#include "ui/ui_kit.h"

namespace bh {

std::string FormatChallengeTime(float seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    // The small term lifts products that land just under a whole hundredth: 0.29f is stored
    // slightly low, times 100 gives about 28.9999992, and plain truncation would show 28 instead
    // of 29.
    const long long hundredths = (long long)(double(seconds) * 100.0 + 1e-6);
    const int minutes = int((hundredths / 6000) % 60);
    const int secs = int((hundredths / 100) % 60);
    const int ff = int(hundredths % 100);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", minutes, secs, ff);
    return buf;
}

// A count of zero or less lights none and a count past the row's size lights the whole row. Both
// states get the same sprite, so colour alone tells them apart.
void StarRow::Light(int count) {
    for (size_t i = 0; i < stars.size(); ++i) {
        const bool on = int(i) < count;
        stars[i]->SetColor(on ? Color::White() : Color{0.35f, 0.35f, 0.42f, 1});
        stars[i]->SetSprite("Star");
    }
}

void GamePlayUI::ResetStatics() {
    challengeTimer = 0;
    challengeJumps = 0;
    bossLevelJumps = 0;
    LevelProgressWhenFailed = 0;
    LimitFailed = false;
}

void GamePlayUI::Construct(Container& container) {
    WindowUI::Construct(container);
    gameManager_ = container.TryResolve<GameManager>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    bottle_ = container.TryResolve<BottleControl>();
}

void GamePlayUI::OnAwake() {
    instance_ = this;
    timerConn_ = ToggleChallengeTimerAction.Add(
        [this](bool on, bool isWin) { ToggleChallengeTimer(on, isWin); });
    jumpConn_ = ChallengeJump.Add([this] { UpdateChallengeJumps(); });
}

void GamePlayUI::OnDestroy() {
    timerConn_.Disconnect();
    jumpConn_.Disconnect();
    // Another HUD may have registered itself since, and its pointer must survive the end of this
    // one.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void GamePlayUI::OnShowBegin() {
    WindowUI::OnShowBegin();
    LevelStart();
    ToggleUI(GameManager::uiEnabled);
    SetChallengesUI();
    // Has to come after SetChallengesUI, which hides the timer, the jump counter and their
    // container when no challenge is active; in the other order a boss level would show no limits.
    if (GameManager::BossLevelType != BossLevelType::None) {
        SetBossLevelUI();
    }
}

void GamePlayUI::Update() {
    if (timerEnabled) {
        UpdateChallengeTimer(GetTime().deltaTime);
    }
    if (GameManager::CurrentGameMode() == GameMode::Endless) {
        UpdateEndlessDistance();
    }
    if (progressFill) {
        UIManager* m = UIManager::Instance();
        LevelProgressControl* progress = m ? m->ProgressControl() : nullptr;
        progressFill->SetFillAmount(progress ? progress->CurrentProgressNormalized : 0.0f);
    }
}

// With a total progress of 7 the labels read 8 and 9. A challenge index takes precedence over a
// tower-jump id on the first label, while the second label and the LEVEL text keep following the
// total progress.
void GamePlayUI::LevelStart() {
    const int total =
        gameDataService_ ? gameDataService_->PlayerProgressService().TotalProgress() : 0;
    std::string a = std::to_string(AddSaturated(total, 1));
    if (GameManager::ChallengeType != ChallengeType::None) {
        a = std::to_string(GameManager::ChallengeIndex);
    } else if (GameManager::CurrentGameMode() == GameMode::TowerJump) {
        a = std::to_string(GameManager::TowerJumpLevelId);
    }
    if (labelA) {
        labelA->SetText(a);
    }
    if (labelB) {
        labelB->SetText(std::to_string(AddSaturated(total, 2)));
    }
    if (levelNumberText) {
        levelNumberText->SetText("LEVEL " + std::to_string(AddSaturated(total, 1)));
    }
    uikit::SetActive(towerJumpIcon, GameManager::CurrentGameMode() == GameMode::TowerJump);
}

void GamePlayUI::ToggleUI(bool on) {
    for (GameObject* o : UIToggleObjects) {
        uikit::SetActive(o, on);
    }
}

void GamePlayUI::SetChallengesUI() {
    const ChallengeType t = GameManager::ChallengeType;
    const GameMode mode = GameManager::CurrentGameMode();
    uikit::SetActive(levelNumber, t == ChallengeType::None);
    uikit::SetActive(challengeIcon, t != ChallengeType::None);
    if (challengeIdText) {
        uikit::SetActive(&challengeIdText->gameObject(), t != ChallengeType::None);
        challengeIdText->SetText("CHALLENGE #" + std::to_string(GameManager::ChallengeIndex));
    }
    challengeTimer = 0;
    challengeJumps = 0;
    bossLevelJumps = 0;
    // Cleared per attempt, or an earlier limit failure would still be flagged when a later attempt
    // ends in a crash.
    LimitFailed = false;
    uikit::SetActive(challengesTimer, false);
    uikit::SetActive(challengesJumps, false);
    uikit::SetActive(challengesTimer, t == ChallengeType::Time || t == ChallengeType::TimeAndJumps);
    uikit::SetActive(challengesJumps,
                     t == ChallengeType::Jumps || t == ChallengeType::TimeAndJumps);
    uikit::SetActive(challengesUIObj, t != ChallengeType::None);
    uikit::SetActive(endlessDistanceCounter, mode == GameMode::Endless);
    uikit::SetActive(progressBlockObj, mode != GameMode::Endless);
    uikit::SetActive(towerJumpStarsRow, mode == GameMode::TowerJump);
    uikit::SetActive(endlessHealthRow, mode == GameMode::Endless);
    SetHealth();
    UpdateTowerJumpStars();
    if (currentTimeText) {
        currentTimeText->SetText("00:00:00");
    }
    if (targetTimeText) {
        targetTimeText->SetText(FormatChallengeTime(GameManager::ChallengeTime));
    }
    if (jumpsText) {
        jumpsText->SetText("0 / " + std::to_string(GameManager::ChallengeJumps));
    }
}

void GamePlayUI::SetBossLevelUI() {
    const BossLevelType b = GameManager::BossLevelType;
    uikit::SetActive(challengesTimer, b == BossLevelType::Time);
    uikit::SetActive(challengesJumps, b == BossLevelType::Jumps);
    // SetChallengesUI has just hidden this container if the boss level is not also a challenge.
    uikit::SetActive(challengesUIObj, true);
    challengeTimer = 0;
    challengeJumps = 0;
    bossLevelJumps = 0;
    if (currentTimeText) {
        currentTimeText->SetText("00:00:00");
    }
    if (targetTimeText) {
        targetTimeText->SetText(FormatChallengeTime(GameManager::BossLevelTime));
    }
    if (jumpsText) {
        jumpsText->SetText("0 / " + std::to_string(GameManager::BossLevelJumps));
    }
}

void GamePlayUI::UpdateTowerJumpStars() {
    towerJumpStars.Light(GameManager::TowerJumpStars);
}

void GamePlayUI::SetHealth() {
    // One more heart than the health value is lit: 2 lights three and 0 still lights one. The
    // fully grey row comes from SetZeroHealth.
    const int lit = GameManager::EndlessHealth + 1;
    for (size_t i = 0; i < hearts.size(); ++i) {
        hearts[i]->SetColor(int(i) < lit ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1});
    }
}

void GamePlayUI::SetZeroHealth() {
    for (Image* h : hearts) {
        h->SetColor(Color{0.5f, 0.5f, 0.5f, 1});
    }
}

void GamePlayUI::UpdateChallengeTimer(float dt) {
    challengeTimer += dt;
    if (currentTimeText) {
        currentTimeText->SetText(FormatChallengeTime(challengeTimer));
    }
    const bool bossTime = GameManager::BossLevelType == BossLevelType::Time;
    if (targetTimeText) {
        targetTimeText->SetText(FormatChallengeTime(bossTime ? GameManager::BossLevelTime
                                                             : GameManager::ChallengeTime));
    }
    if (GameManager::ChallengeType != ChallengeType::None &&
        challengeTimer >= GameManager::ChallengeTime) {
        GameManager::FailReasonTime = true;
        ChallengeFailed();
        return;
    }
    if (bossTime && challengeTimer >= GameManager::BossLevelTime) {
        GameManager::FailReasonTime = true;
        ChallengeFailed();
    }
}

void GamePlayUI::UpdateChallengeJumps() {
    challengeJumps += 1;
    bossLevelJumps += 1;
    // Testing before the label is written leaves the last allowed count on screen: with a limit of
    // 5 the fifth jump shows 5 / 5, and the sixth fails without showing 6 / 5.
    if (GameManager::ChallengeType != ChallengeType::None &&
        challengeJumps > GameManager::ChallengeJumps) {
        GameManager::FailReasonTime = false;
        ChallengeFailed();
        return;
    }
    if (GameManager::BossLevelType == BossLevelType::Jumps &&
        bossLevelJumps > GameManager::BossLevelJumps) {
        GameManager::FailReasonTime = false;
        ChallengeFailed();
        return;
    }
    if (jumpsText) {
        jumpsText->SetText(GameManager::BossLevelType == BossLevelType::Jumps
                               ? std::to_string(bossLevelJumps) + " / " +
                                     std::to_string(GameManager::BossLevelJumps)
                               : std::to_string(challengeJumps) + " / " +
                                     std::to_string(GameManager::ChallengeJumps));
    }
}

// The timer stops even if the attempt is already over. Clearing Playing then makes a further limit
// hit return early, and LimitFailed is set before LevelFinishShow so that the end screens it leads
// to can read it.
void GamePlayUI::ChallengeFailed() {
    timerEnabled = false;
    if (!GameManager::Playing) {
        return;  // the attempt has already ended
    }
    GameManager::Playing = false;
    LimitFailed = true;
    if (GameManager::ChallengeType != ChallengeType::None && gameDataService_) {
        gameDataService_->ChallengeService().ChallengeFailed(GameManager::ChallengeId);
    }
    if (UIManager* m = UIManager::Instance()) {
        m->LevelFinishShow();
    }
}

// Stopping the timer leaves the counters as they are, so a win can hand over the final seconds and
// jumps here.
void GamePlayUI::ToggleChallengeTimer(bool on, bool isWin) {
    timerEnabled = on;
    if (isWin && gameManager_) {
        gameManager_->SetBestResultForChallenge(challengeTimer, challengeJumps);
    }
}

void GamePlayUI::UpdateEndlessDistance() {
    const float d = bottle_ ? bottle_->TraveledDistance() : 0.0f;
    // Distances below 1, negative ones included, show as 0 m; 12.9 shows as 12 m.
    const int shown = d < 1 ? 0 : int(std::floor(d));
    if (endlessDistanceText) {
        endlessDistanceText->SetText(std::to_string(shown) + " m");
    }
}

}  // namespace bh
