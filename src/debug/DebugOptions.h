// DebugOptions: the tester's controls that the debug console lists, as one registration table
// (name, group, kind, getter, setter or action) in place of reflection: read-outs of the A/B
// labels and the skip-level feature, counters that can be set (games played this run, the level,
// the daily task counters), the infinite-lives switch and cheat actions (boss levels, win or
// replay the level, the banner background, gems, every task, every skin, the ad inspector, the
// social network's SDK version).
//
// Rules: main thread. The console makes one at start-up and lists its table while it lives.
// The game data service is read at each use (the installer's static); while there is none, every
// read-out is empty or zero and every setter and cheat on the data does nothing. Objects of the
// scene (game manager, level, world builder, lives popup, banner background) are taken from
// their instances at each use and skipped when absent. The ad inspector reports on the SDK's
// thread; its error is logged on the main thread, and not at all once this object is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/debug_console.h"
#include "platform/event.h"

namespace bh {

class Container;
class IGameDataService;
class IPreferenceStore;
class MainThreadQueue;

struct DebugOptionsDeps {
    DebugConsole* console = nullptr;  // required
    const IPreferenceStore* prefs = nullptr;
    Container* container = nullptr;  // where the outside SDKs are found, at each use
    MainThreadQueue* mainThread = nullptr;
};

class DebugOptions {
  public:
    explicit DebugOptions(DebugOptionsDeps deps);
    ~DebugOptions();
    DebugOptions(const DebugOptions&) = delete;
    DebugOptions& operator=(const DebugOptions&) = delete;

    // The table, in the order the console lists it (also used by tests).
    std::vector<DebugOption> Options();

    // Values.
    bool uiEnabled = true;
    bool infiniteHealth = false;
    int level = 0;
    int rewardedWatched = 0;
    int jumps = 0;
    int doubleJumps = 0;
    int activatedObjects = 0;
    int completedInside = 0;
    int completedOutside = 0;
    int completedAny = 0;

    // "ABTesting"
    std::string ABGroup() const;
    std::string ABTest() const;
    std::string CombinedAB() const;
    // "SkipLevelFeature"
    int FailCount() const;
    int SkipLevelAfterFail() const;
    bool IsTutorialLevel() const;
    // "GameCore"
    int SessionGamesPlayed() const;
    void SetSessionGamesPlayed(int value);
    // No group.
    bool InfiniteChallengeHealth() const { return infiniteHealth; }
    void SetInfiniteChallengeHealth(bool value);
    std::string CurrentProgress() const;
    int Level() const;
    void SetLevel(int value);
    // "Daily/Weekly Tasks": the daily counter of a task kind; a negative value is ignored.
    int TaskCounter(const std::string& kind, int& remembered);
    void SetTaskCounter(const std::string& kind, int value, int& remembered);

    // "Debug Menu"
    void LoadTestSuite();
    void SDKVersions();
    // No group.
    void StartTimeBossLevel();
    void StartJumpsBossLevel();
    void WinLevel();
    void ReplayLevel();
    void ShowBannerBackground();
    void HideBannerBackground();
    void CompleteAllTasks();
    void Add1000Gems();
    void UnlockAllBottles();

    // The text shown before the social network's SDK version.
    static constexpr const char* kSocialNetworkLabel = "Social network";

  private:
    static IGameDataService* Data();

    DebugOptionsDeps deps_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ScopedConnection table_;
};

}  // namespace bh
