/*
 * Runs the main menu window: it turns saved progress, settings and unlock states into labels,
 * badges and locks, and routes button taps to the game, the feature screens or placeholder panels.
 * Construct collects the services, OnAwake subscribes and records layout, and OnShowBegin
 * recomputes the visible state on each show. Most dependencies are optional, so handlers test for
 * them and either do nothing or fall back to a placeholder panel. Several badge changes are
 * deferred through a zero-delay timer, so their effect is not visible when the call returns.
 */
#include "ui/MainMenuUI.h"

#include <climits>

#include "data/bottles_settings.h"
#include "data/facet.h"
#include "data/game_data_service.h"
#include "data/game_settings.h"
#include "data/shop_data.h"
#include "gameplay/GameManager.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/SettingsPanel.h"
#include "ui/UIManager.h"
#include "ui/ui_kit.h"
#include "ui/ui_seams.h"
#include "world/WorldControl.h"

namespace bh {

namespace {

// Taps on the game modes button are ignored until the level has been loaded for this many seconds.
constexpr float kGameModesMinSceneTime = 1.0f;
constexpr float kCmpCoolDown = 2.5f;
// These thresholds are compared with the player's current level number, which is total progress
// plus one.
constexpr int kTowerJumpUnlockDefault = 15;
constexpr int kEndlessUnlockDefault = 25;

}  // namespace

void MainMenuUI::Construct(Container& container) {
    WindowUI::Construct(container);
    gameManager_ = container.TryResolve<GameManager>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    prefs_ = container.TryResolve<IPreferenceStore>();
    world_ = container.TryResolve<WorldControl>();
    services_ = container.TryResolve<IScreensServices>();
    // The null object lets the rest of the class call services_ without a check; the other
    // dependencies stay null when absent and are tested at each use.
    if (!services_) {
        services_ = &IScreensServices::Null();
    }
    challenges_ = container.TryResolve<IChallengesScreen>();
    gameModes_ = container.TryResolve<IGameModesScreen>();
    dailies_ = container.TryResolve<IDailyTasksScreen>();
    leaderboard_ = container.TryResolve<ILeaderboardScreen>();
}

void MainMenuUI::OnAwake() {
    instance_ = this;
    if (gameDataService_) {
        // The callback captures this, so the connection is kept and dropped in OnDestroy.
        gemsConn_ = gameDataService_->PlayerProgressService().OnChangeGems().Add(
            [this](int) { OnChangeGems(); });
    }
    if (UIManager* m = UIManager::Instance(); m && crystalsPanel) {
        if (auto* rt = crystalsPanel->GetComponent<RectTransform>()) {
            const float screenHeight = float(GetEngine().GetInput().Screen().height);
            Vector2 pos = rt->AnchoredPosition();
            // The height test comes second and therefore wins: a narrow screen 2400 high gets -90,
            // a narrow one 2000 high gets -130, and a wide one 2000 high keeps its authored
            // position.
            if (m->IsNarrowScreen()) {
                pos.y = -130;
            }
            if (screenHeight > 2350) {
                pos.y = -90;
            }
            rt->SetAnchoredPosition(pos);
        }
    }
    for (GameObject* badge : badgeRects) {
        if (badge) {
            // A loop count of -1 makes the pulse between the current scale and 1.2 repeat without
            // end.
            GetEngine().Tweens().Scale(badge->transform(), 1.2f, 1.0f).SetLoops(-1, LoopType::Yoyo);
        }
    }
    if (challengesBtn) {
        if (auto* rt = challengesBtn->GetComponent<RectTransform>()) {
            // ToggleChallengesNotification(false) puts the button back at this position, so it is
            // recorded here.
            defaultChallengesBtnPosition_ = rt->AnchoredPosition();
        }
    }
    // Only missing keys are written, so stored thresholds survive. IsGameModeUnlocked reads these
    // keys with a fallback of 0, which any level would satisfy, so the defaults have to be in
    // place first.
    if (prefs_) {
        if (!prefs_->HasKey("tower_jump_unlock")) {
            prefs_->SetInt("tower_jump_unlock", kTowerJumpUnlockDefault);
        }
        if (!prefs_->HasKey("endless_unlock")) {
            prefs_->SetInt("endless_unlock", kEndlessUnlockDefault);
        }
    }
}

void MainMenuUI::OnDestroy() {
    gemsConn_.Disconnect();
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void MainMenuUI::OnStart() {
    if (gameDataService_) {
        // A false result does more than hide the badge: it also resets the button's position and
        // marks the unlocked challenges as notified.
        ToggleChallengesNotification(gameDataService_->ChallengeService().IsNotificationNeeded());
    }
}

void MainMenuUI::OnShowBegin() {
    // The editor show event is not raised for the menu.
    if (settingsPanel) {
        settingsPanel->ForceHide();
    }
    RefreshSoundIcon();
    UpdateVipModeButton();
    UpdateWorldSwitcher();
    for (GameObject* panel : panels) {
        uikit::SetActive(panel, false);
    }
    if (gameDataService_) {
        if (diamondsValueText) {
            diamondsValueText->SetText(
                std::to_string(gameDataService_->PlayerProgressService().Gems()));
        }
        if (levelText) {
            // Progress counts from zero while the label counts from one, so a total of 4 shows
            // "LEVEL 5".
            levelText->SetText("LEVEL " +
                               std::to_string(AddSaturated(
                                   gameDataService_->PlayerProgressService().TotalProgress(), 1)));
        }
        IBottleService& bottles = gameDataService_->BottleService();
        uikit::SetActive(progressBottleHint,
                         bottles.IsProgressBottleUnlocked() || bottles.IsChestBottleUnlocked());
    }
    CheckStateEnaughMoneyIcon();
    // This step can only switch the icon off; switching it on is left to
    // ToggleChallengesNotification.
    if (!challenges_ || !challenges_->CheckIsChallengeUnlockedAgain()) {
        uikit::SetActive(challengesNotificationIcon, false);
    }
    // Showing the menu again replaces the previous wait, so at most one is pending. The game modes
    // badge depends on the unlock thresholds and is evaluated only once the remote configuration
    // is reported as fetched.
    remoteWait_.Stop();
    remoteWait_ = StartRoutine(*this, [](MainMenuUI* self) -> Task<> {
        co_await WaitUntil([self] { return self->services_->RemoteConfigFetched(); });
        self->CheckIsNewGameModeUnlocked();
    }(this));
    if (gameDataService_ && gameDataService_->EndlessMode().EndlessModePlayed()) {
        UnlockLeaderboard();
    }
    if (leaderboard_ && leaderboard_->IsRewardReady()) {
        ToggleLeaderboardNotification(true);
    }
}

void MainMenuUI::Update() {
    // Polling catches a reward that becomes ready while the menu is already open. It only switches
    // the badge on.
    if (leaderboard_ && leaderboard_->IsRewardReady()) {
        ToggleLeaderboardNotification(true);
    }
}

bool MainMenuUI::ConsentGiven() const {
    // Without a data service the answer is false, so every handler guarded by this check does
    // nothing.
    return gameDataService_ && gameDataService_->Consent().AnalyticsConsent();
}

// --- handlers ---------------------------------------------------------------------------------

void MainMenuUI::OnPlayClick() {
    if (!ConsentGiven() || !gameManager_) {
        return;
    }
    gameManager_->StartGame();
}

void MainMenuUI::OnShopBtnClick() {
    if (!ConsentGiven()) {
        return;
    }
    UIManager::ShowScreen(EScreenType::ShopScreen);
}

void MainMenuUI::OnSettingsBtnClick() {
    if (!ConsentGiven() || !settingsPanel) {
        return;
    }
    settingsPanel->ChangeSate();
}

void MainMenuUI::OnDailiesBtnClicked() {
    if (!ConsentGiven()) {
        return;
    }
    // The real screen is preferred, and the placeholder panel stands in when none was registered.
    // The settings button is hidden in both cases; for the placeholder, TogglePanel brings it back
    // on closing.
    if (dailies_) {
        dailies_->Toggle(true);
    } else {
        TogglePanel(Panel::DailyTasks, true);
    }
    ToggleSettingsBtn(false);
}

void MainMenuUI::OnChallengesBtnClicked() {
    if (!ConsentGiven()) {
        return;
    }
    if (challenges_) {
        challenges_->Toggle(true);
    } else {
        TogglePanel(Panel::Challenges, true);
    }
}

void MainMenuUI::OnGameModesBtnClicked() {
    if (!ConsentGiven() || GetTime().timeSinceLevelLoad < kGameModesMinSceneTime) {
        return;
    }
    ToggleGameModes(true);
    ToggleSettingsBtn(false);
    uikit::SetActive(gameModesNotificationIcon, false);
    if (gameDataService_) {
        IGameModesService& modes = gameDataService_->GameModesService();
        // Only modes whose unlock has been shown are marked as seen. Together with clearing the
        // general flag below, this removes the conditions that would light the badge again on the
        // next check.
        for (GameMode mode : {GameMode::TowerJump, GameMode::Endless}) {
            if (modes.IsModeUnlockShown(mode)) {
                modes.SetModeDisableNotification(mode);
            }
        }
        if (modes.NewGameModeUnlocked()) {
            modes.SetNewGameModeUnlocked(false);
        }
    }
}

void MainMenuUI::OnLeaderboardBtnClicked() {
    // This is the same condition that removes the locker in OnShowBegin, so a tap on a locked
    // leaderboard has no effect.
    if (gameDataService_ && gameDataService_->EndlessMode().EndlessModePlayed()) {
        if (leaderboard_) {
            leaderboard_->Toggle(true);
        } else {
            TogglePanel(Panel::Leaderboard, true);
        }
    }
}

void MainMenuUI::OnRateUsBtnClicked() {
    if (UIManager* m = UIManager::Instance()) {
        m->ShowRateUs();
    }
    if (settingsPanel) {
        settingsPanel->ForceHide();
    }
}

void MainMenuUI::OnSoundBtnClick() {
    if (gameDataService_) {
        IGameSettingsService& s = gameDataService_->GameSettingsService();
        s.SetSoundIsOn(!s.SoundIsOn());
    }
    RefreshSoundIcon();
}

void MainMenuUI::OnVibroBtnClick() {
    if (gameDataService_) {
        IGameSettingsService& s = gameDataService_->GameSettingsService();
        s.SetVibroIsOn(!s.VibroIsOn());
    }
}

void MainMenuUI::OnVipModeBtnClick() {
    if (gameDataService_) {
        IInApp& inApp = gameDataService_->InApp();
        inApp.SetVipModeEnabled(!inApp.VipModeEnabled());
    }
    UpdateVipModeButton();
}

void MainMenuUI::OnManageGdprBtnClick() {
    services_->ShowGdprWindow();
}

void MainMenuUI::OnCMPBtnClick() {
    if (cmpBtnClicked_) {
        return;
    }
    // The flag is set before the call, so repeated taps are ignored for 2.5 s whether the call
    // succeeds or throws. The timer is tied to this component because its callback captures this.
    cmpBtnClicked_ = true;
    cmpTimer_ = GetEngine().Async().Timer(*this, kCmpCoolDown, [this] { cmpBtnClicked_ = false; });
    try {
        services_->ShowCmpFromSettings();
    } catch (const std::exception& e) {
        // A failure to open the consent settings is logged and goes no further, so the menu keeps
        // working and the button recovers through the timer.
        Log::Error("MainMenuUI: the consent platform's settings failed: {}", e.what());
    }
}

void MainMenuUI::GoOutside() {
    if (gameManager_ && gameManager_->IsOutsideUnlocked()) {
        if (world_) {
            world_->SwitchWorld(WorldType::Park);
        }
        UpdateWorldSwitcher();
        if (gameDataService_) {
            gameDataService_->PlayerProgressService().SetOutsideBtnClicked(true);
        }
        return;
    }
    const GameSettings* settings = GameSettings::Instance();
    // With no settings instance, the level in the hint comes from a default-constructed
    // GameSettings.
    const int level =
        settings ? settings->OutsideUnlockLevel() : GameSettings{}.OutsideUnlockLevel();
    ShowHint("Reach level " + std::to_string(level) + " to unlock");
}

void MainMenuUI::GoInside() {
    if (world_) {
        world_->SwitchWorld(WorldType::House);
    }
    UpdateWorldSwitcher();
}

// --- operations -------------------------------------------------------------------------------

void MainMenuUI::ToggleSettingsBtn(bool on) {
    uikit::SetActive(settingsBtn, on);
}

void MainMenuUI::ToggleChallengesBtn(bool on) {
    uikit::SetActive(challengesBtn, on);
}

void MainMenuUI::ToggleEndlessLobby(bool on) {
    uikit::SetActive(leaderboardBtn, on);
}

void MainMenuUI::ToggleVipModeButton(bool on) {
    // Switching on does not simply show a button: it recomputes which of the two applies, and in
    // tower jump mode neither does. Switching off hides both.
    if (on) {
        UpdateVipModeButton();
    } else {
        uikit::SetActive(vipModeEnabledBtn, false);
        uikit::SetActive(vipModeDisabledBtn, false);
    }
}

void MainMenuUI::OpenTowerJumpLevels() {
    // The game modes screen is opened before it is asked for its tower jump page. Without that
    // screen only the placeholder panel appears.
    ToggleGameModes(true);
    if (gameModes_) {
        gameModes_->OpenTowerJumpLevels();
    }
}

void MainMenuUI::ToggleGameModes(bool on) {
    if (gameModes_) {
        gameModes_->Toggle(on);
    } else {
        TogglePanel(Panel::GameModes, on);
    }
}

void MainMenuUI::UnlockChallengesBtn() {
    uikit::SetActive(challengesLocker, false);
}

void MainMenuUI::UnlockLeaderboard() {
    uikit::SetActive(leaderboardLocker, false);
}

void MainMenuUI::SetBadgeNextFrame(GameObject* badge, bool on) {
    if (!badge) {
        return;
    }
    // The badge may be destroyed before the timer fires, so the callback holds a handle and
    // resolves it then instead of keeping the raw pointer.
    Handle<GameObject> h(badge);
    GetEngine().Async().Timer(*this, 0, [h, on] { uikit::SetActive(h.Get(), on); });
}

void MainMenuUI::ToggleChallengesNotification(bool on) {
    // The whole change waits for the timer, including the service update. Switching off also
    // restores the position recorded in OnAwake and marks all unlocked challenges as notified, so
    // passing false has a lasting effect beyond the icon.
    GetEngine().Async().Timer(*this, 0, [this, on] {
        uikit::SetActive(challengesNotificationIcon, on);
        if (!on) {
            if (auto* rt = challengesBtn ? challengesBtn->GetComponent<RectTransform>() : nullptr) {
                rt->SetAnchoredPosition(defaultChallengesBtnPosition_);
            }
            if (gameDataService_) {
                gameDataService_->ChallengeService().SetAllUnlockedToNotified();
            }
        }
    });
}

void MainMenuUI::ToggleDailiesNotification(bool on) {
    // Requests matching the last applied state are dropped; notificationIconToggled_ changes only
    // when the timer runs, not at the call.
    if (on == notificationIconToggled_) {
        return;
    }
    GetEngine().Async().Timer(*this, 0, [this, on] {
        notificationIconToggled_ = on;
        uikit::SetActive(dailiesNotificationIcon, on);
    });
}

void MainMenuUI::ToggleLeaderboardNotification(bool on) {
    SetBadgeNextFrame(leaderboardNotificationIcon, on);
}

void MainMenuUI::ShowHint(const std::string& text) {
    if (!hint) {
        return;
    }
    GameObject& go = hint->gameObject();
    TweenManager& tweens = GetEngine().Tweens();
    // Tweens of an earlier hint must end first, or they would go on fading and then hide the new
    // text. Both owners are cleared because the fade and the sequence belong to this component,
    // not to the label's object. Any other tween owned by this component is stopped too.
    tweens.KillTweensOf(Owner(go));
    tweens.KillTweensOf(Owner(*this));
    go.SetActive(true);
    hint->SetText(text);
    Color c = hint->GetColor();
    // An earlier hint may have left the label partly or fully transparent, so opacity is restored
    // before the new text plays.
    c.a = 1;
    hint->SetColor(c);
    go.transform().SetLocalScale({0.5f, 0.5f, 1});
    Handle<Text> label(hint);
    // The steps run one after another: one second growing from half to full size, one second
    // fading to transparent, then the object is switched off, about two seconds in all. The
    // callbacks use a handle because the label can disappear in the meantime.
    tweens.CreateSequence(Owner(*this))
        .Append(tweens.Scale(go.transform(), 1.0f, 1.0f))
        .Append(tweens.Fade(
            Owner(*this), [label] { return label.Get() ? label.Get()->GetColor().a : 0.0f; },
            [label](float a) {
                if (Text* t = label.Get()) {
                    Color col = t->GetColor();
                    col.a = a;
                    t->SetColor(col);
                }
            },
            0.0f, 1.0f))
        .AppendCallback([label] {
            if (Text* t = label.Get()) {
                t->gameObject().SetActive(false);
            }
        });
}

bool MainMenuUI::IsGameModeUnlocked() const {
    if (!gameDataService_ || !prefs_) {
        return false;
    }
    // The comparison uses the level about to be played, so a threshold of 15 is met once total
    // progress reaches 14.
    const int n = AddSaturated(gameDataService_->PlayerProgressService().TotalProgress(), 1);
    IGameModesService& modes = gameDataService_->GameModesService();
    // A mode counts only if its level is reached, its unlock has been shown and its notification
    // has not been dismissed. Opening the game modes screen dismisses it.
    auto due = [&](const char* key, GameMode mode) {
        return n >= prefs_->GetInt(key, 0) && modes.IsModeUnlockShown(mode) &&
               !modes.IsModeDisableNotification(mode);
    };
    return due("tower_jump_unlock", GameMode::TowerJump) ||
           due("endless_unlock", GameMode::Endless);
}

void MainMenuUI::CheckIsNewGameModeUnlocked() {
    // Either source is enough: a mode with an undismissed notification, or the service's general
    // flag for a new mode.
    const bool on =
        IsGameModeUnlocked() ||
        (gameDataService_ && gameDataService_->GameModesService().NewGameModeUnlocked());
    uikit::SetActive(gameModesNotificationIcon, on);
}

int MainMenuUI::GetMinAvailablePrice(const BottlesSettings& settings, IGameDataService& data) {
    const GameSettings* game = GameSettings::Instance();
    const GameSettings fallback;
    // The filter leaves only bottles that are still locked and not marked isInstagram, so owned
    // ones do not lower the minimum.
    return ShopData::MinCurrencyPrice(settings, game ? *game : fallback, [&](const BottleData& b) {
        return !data.BottleService().IsBottleUnlocked(b.bottleType) && !b.isInstagram;
    });
}

bool MainMenuUI::IsAllBottleForMoneyUnlocked() const {
    if (!bottlesSettings || !gameDataService_) {
        // Missing data counts as everything unlocked, which keeps a caller from advertising a
        // purchase.
        return true;
    }
    for (const BottleData& bottle : bottlesSettings->GetAllBottleForMoney()) {
        if (!gameDataService_->BottleService().IsBottleUnlocked(bottle.bottleType)) {
            return false;
        }
    }
    return true;
}

void MainMenuUI::CheckStateEnaughMoneyIcon() {
    bool on = false;
    if (bottlesSettings && gameDataService_) {
        // Having enough gems for the cheapest candidate is not sufficient: at least one bottle
        // sold for money must still be locked. Equal gems and price count as enough, and without
        // settings or data the icon stays off.
        on = gameDataService_->PlayerProgressService().Gems() >=
                 GetMinAvailablePrice(*bottlesSettings, *gameDataService_) &&
             !IsAllBottleForMoneyUnlocked();
    }
    uikit::SetActive(enoughMoneyIconRoot, on);
}

// The amount passed by the event is ignored and the total is read again from the service, so the
// label and the icon use the same source.
void MainMenuUI::OnChangeGems() {
    if (diamondsValueText && gameDataService_) {
        diamondsValueText->SetText(
            std::to_string(gameDataService_->PlayerProgressService().Gems()));
    }
    CheckStateEnaughMoneyIcon();
}

void MainMenuUI::UpdateVipModeButton() {
    // In tower jump mode both buttons are hidden; in other modes exactly one is requested visible.
    // A missing game manager counts as VIP mode off.
    const bool tower = GameManager::CurrentGameMode() == GameMode::TowerJump;
    const bool vip = gameManager_ && gameManager_->VipModeEnabled();
    uikit::SetActive(vipModeEnabledBtn, !tower && vip);
    uikit::SetActive(vipModeDisabledBtn, !tower && !vip);
}

void MainMenuUI::UpdateWorldSwitcher() {
    const bool open = gameManager_ && gameManager_->IsOutsideUnlocked();
    uikit::SetActive(goOutsideLocker, !open);
    const bool clicked =
        gameDataService_ && gameDataService_->PlayerProgressService().OutsideBtnClicked();
    // The badge invites a first visit: it shows only while the outside is unlocked and its button
    // has not been recorded as clicked.
    uikit::SetActive(outsideNotificationIcon, open && !clicked);
    // Without a world controller this is false, so the house is shown as selected.
    const bool park = world_ && world_->CurrentWorld() == WorldType::Park;
    uikit::SetActive(houseSelected, !park);
    uikit::SetActive(parkSelected, park);
}

void MainMenuUI::RefreshSoundIcon() {
    if (!gameDataService_) {
        return;
    }
    const bool on = gameDataService_->GameSettingsService().SoundIsOn();
    if (soundIconText) {
        soundIconText->SetText(on ? "SOUND ON" : "SOUND OFF");
    }
    if (soundIcon) {
        soundIcon->SetSprite(on ? soundOnSprite : soundOffSprite);
    }
    if (soundIconGraphic) {
        soundIconGraphic->SetColor(on ? uikit::palette::kGreen : uikit::palette::kGrey);
    }
}

// --- placeholder panels -----------------------------------------------------------------------

void MainMenuUI::TogglePanel(Panel panel, bool on) {
    for (int i = 0; i < kPanelCount; ++i) {
        // At most one panel stays open, since opening one closes the rest. With on false all of
        // them close, whichever panel was named, and the settings button returns.
        uikit::SetActive(panels[i], on && i == int(panel));
    }
    if (!on) {
        ToggleSettingsBtn(true);
    }
}

bool MainMenuUI::IsPanelOpen(Panel panel) const {
    GameObject* p = panels[int(panel)];
    return p && p->ActiveSelf();
}

bool MainMenuUI::ClosePanel() {
    // Each call closes at most one layer and returns true when it did, so repeated calls step back
    // through what is open. The feature screens are asked first, then the placeholder panels, and
    // the settings panel last. False means there was nothing to close and the caller may act
    // itself.
    if (challenges_ && challenges_->CloseTop()) {
        return true;
    }
    if (gameModes_ && gameModes_->CloseTop()) {
        return true;
    }
    if (dailies_ && dailies_->CloseTop()) {
        return true;
    }
    if (leaderboard_ && leaderboard_->CloseTop()) {
        return true;
    }
    for (int i = 0; i < kPanelCount; ++i) {
        if (IsPanelOpen(Panel(i))) {
            TogglePanel(Panel(i), false);
            return true;
        }
    }
    if (settingsPanel && settingsPanel->IsShow()) {
        settingsPanel->ChangeSate();
        return true;
    }
    return false;
}

}  // namespace bh
