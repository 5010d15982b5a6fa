// What the screens reach outside their own subsystem: the consent manager's settings windows and
// the remote-configuration flag the menus wait for. The defaults show nothing and report the
// configuration as settled, so the screens work on their own (tests, a scene without the
// start-up flows) until the application binds the real services.
//
// Rules: main thread. Resolved from the container when a window is injected; unbound means the
// process-wide default.
#pragma once

namespace bh {

class IScreensServices {
  public:
    virtual ~IScreensServices() = default;
    // The privacy window opened from the settings (no language code).
    virtual void ShowGdprWindow() {}
    // The consent platform's settings layer.
    virtual void ShowCmpFromSettings() {}
    // Whether the consent platform asks for its button in the settings panel.
    virtual bool NeedShowCmpButton() const { return false; }
    // Remote configuration has ended, with or without values.
    virtual bool RemoteConfigFetched() const { return true; }
    // The value of a remote-configuration key as a double, when the server sent it.
    virtual bool TryGetRemoteDouble(const char* key, double& value) const { return false; }

    static IScreensServices& Null() {
        static IScreensServices instance;
        return instance;
    }
};

// The challenge lives as the level-end screens spend them: the lives popup is the one place that
// changes the count (and schedules the lives-restored reminder). Unbound, the screens change the
// record themselves.
class IChallengeLives {
  public:
    virtual ~IChallengeLives() = default;
    virtual void HealthCount(int delta) = 0;
    virtual void ToggleRefillLivesPopUp(bool on) = 0;
};

// The challenges screen as the main menu opens it: its button, its badge rule and Back.
class IChallengesScreen {
  public:
    virtual ~IChallengesScreen() = default;
    virtual void Toggle(bool on) = 0;
    // Some open normal challenge was never played.
    virtual bool CheckIsChallengeUnlockedAgain() = 0;
    virtual bool IsOpen() const = 0;
    // Closes the screen's popup, else the screen; false when it was not open.
    virtual bool CloseTop() = 0;
};

// The game-modes menu as the main menu opens it: its button, the tower-jump level list (opened
// after a tower level and by the tower card) and Back.
class IGameModesScreen {
  public:
    virtual ~IGameModesScreen() = default;
    virtual void Toggle(bool on) = 0;
    virtual void OpenTowerJumpLevels() = 0;
    virtual bool IsOpen() const = 0;
    // Closes the reward window, else leaves the level list, else closes the menu; false when it
    // was not open.
    virtual bool CloseTop() = 0;
};

// The daily-tasks screen as the main menu opens it: its button and Back.
class IDailyTasksScreen {
  public:
    virtual ~IDailyTasksScreen() = default;
    virtual void Toggle(bool on) = 0;
    virtual bool IsOpen() const = 0;
    // Closes the screen's popup, else the screen; false when it was not open.
    virtual bool CloseTop() = 0;
};

// The weekly leaderboard as the main menu and the game-over screen use it: its button, its
// badge rule and Back; the opponents' growth after each kind of attempt; the endless run that
// feeds it.
class ILeaderboardScreen {
  public:
    virtual ~ILeaderboardScreen() = default;
    virtual void Toggle(bool on) = 0;
    virtual bool IsOpen() const = 0;
    // A weekly reward is due.
    virtual bool IsRewardReady() = 0;
    // Closes the reward panel, else the board; false when it was not open.
    virtual bool CloseTop() = 0;
    // After a won regular level, a lost attempt, a skip, an endless run.
    virtual void Update2And3Position() = 0;
    virtual void Update8And10Position() = 0;
    virtual void Update5And10Position() = 0;
    virtual void Update5And9Position() = 0;
    // An endless run ended: the week's record before it and the run's distance.
    virtual void EndlessRunFinished(float recordBefore, float distance) = 0;
    // The continuation after an endless run: the board opens over what follows with its arrow,
    // and the run has been used.
    virtual void OpenAfterEndlessRun() = 0;
};

}  // namespace bh
