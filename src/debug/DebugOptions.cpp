/*
 * Builds the table of tester controls and carries out what each entry does. The constructor hands
 * the table to the console, whose later reads, writes and button presses come back through
 * closures into the methods below. Those methods keep little state: they look up the data service
 * or a scene object at each use and pass the request on. The exceptions are the infinite-lives
 * flag and the remembered task counters, which are copies of values held elsewhere.
 */
#include "debug/DebugOptions.h"

#include <algorithm>

#include "ads/BannerBackground.h"
#include "data/debug_actions.h"
#include "data/default_services_installer.h"
#include "data/game_data_service.h"
#include "debug/DebugExtensions.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "meta/RefillLivesPopUp.h"
#include "platform/ads_sdk.h"
#include "platform/attribution_sdk.h"
#include "platform/container.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/prefs.h"
#include "world/WorldControl.h"

namespace bh {

namespace {

// A label that is not set shows as "null", while a missing data service gives empty text, so a
// tester can tell the two apart.
std::string LabelText(const OptionalText& t) {
    return t ? *t : "null";
}

// This helper and the three after it each fill the accessors of one kind and leave those of the
// other kinds empty.
DebugOption ReadOut(std::string name, std::string group, std::function<std::string()> get) {
    DebugOption o;
    o.name = std::move(name);
    o.group = std::move(group);
    o.kind = DebugOption::Kind::Text;
    o.getText = std::move(get);
    return o;
}

// Without a set argument setInt stays an empty function, which is how FailCount and
// SkipLevelAfterFail are listed with a getter alone.
DebugOption IntValue(std::string name, std::string group, std::function<int()> get,
                     std::function<void(int)> set = nullptr) {
    DebugOption o;
    o.name = std::move(name);
    o.group = std::move(group);
    o.kind = DebugOption::Kind::Int;
    o.getInt = std::move(get);
    o.setInt = std::move(set);
    return o;
}

DebugOption BoolValue(std::string name, std::string group, std::function<bool()> get,
                      std::function<void(bool)> set = nullptr) {
    DebugOption o;
    o.name = std::move(name);
    o.group = std::move(group);
    o.kind = DebugOption::Kind::Bool;
    o.getBool = std::move(get);
    o.setBool = std::move(set);
    return o;
}

DebugOption ActionButton(std::string name, std::string group, std::function<void()> action) {
    DebugOption o;
    o.name = std::move(name);
    o.group = std::move(group);
    o.kind = DebugOption::Kind::Action;
    o.action = std::move(action);
    return o;
}

}  // namespace

DebugOptions::DebugOptions(DebugOptionsDeps deps) : deps_(deps) {
    // The closures capture this. table_ is the last member declared, so it is destroyed first,
    // before the values those closures use.
    if (deps_.console) {
        table_ = deps_.console->AddOptions(Options());
    }
}

DebugOptions::~DebugOptions() = default;

IGameDataService* DebugOptions::Data() {
    return DefaultServicesInstaller::GameDataServiceInstance();
}

std::vector<DebugOption> DebugOptions::Options() {
    const std::string ab = "ABTesting";
    const std::string skip = "SkipLevelFeature";
    const std::string core = "GameCore";
    const std::string tasks = "Daily/Weekly Tasks";
    const std::string menu = "Debug Menu";
    std::vector<DebugOption> t;
    t.push_back(ReadOut("ABGroup", ab, [this] { return ABGroup(); }));
    t.push_back(ReadOut("ABTest", ab, [this] { return ABTest(); }));
    t.push_back(ReadOut("CombinedAB", ab, [this] { return CombinedAB(); }));
    t.push_back(IntValue("FailCount", skip, [this] { return FailCount(); }));
    t.push_back(IntValue("SkipLevelAfterFail", skip, [this] { return SkipLevelAfterFail(); }));
    t.push_back(BoolValue("IsTutorialLevel", skip, [this] { return IsTutorialLevel(); }));
    t.push_back(IntValue(
        "SessionGamesPlayed", core, [this] { return SessionGamesPlayed(); },
        [this](int v) { SetSessionGamesPlayed(v); }));
    t.push_back(BoolValue(
        "InfiniteChallengeHealth", "", [this] { return InfiniteChallengeHealth(); },
        [this](bool v) { SetInfiniteChallengeHealth(v); }));
    t.push_back(ReadOut("CurrentProgress", "", [this] { return CurrentProgress(); }));
    t.push_back(IntValue(
        "Level", "", [this] { return Level(); }, [this](int v) { SetLevel(v); }));
    // Each row ties a console name to a task kind and to the member that remembers its count. A
    // new counter needs a row here and an int field in the class.
    const struct {
        const char* name;
        const char* kind;
        int DebugOptions::*field;
    } counters[] = {
        {"RewardedWatched", "watchRewarded", &DebugOptions::rewardedWatched},
        {"Jumps", "jump", &DebugOptions::jumps},
        {"DoubleJumps", "doubleJump", &DebugOptions::doubleJumps},
        {"ActivateObjects", "activateObj", &DebugOptions::activatedObjects},
        {"CompleteInsideLevel", "completeInside", &DebugOptions::completedInside},
        {"CompleteOutsideLevel", "completeOutside", &DebugOptions::completedOutside},
        {"CompleteAny", "completeLevels", &DebugOptions::completedAny},
    };
    for (const auto& c : counters) {
        // Kind and field are copied out of the row because the closures outlive this local array.
        const std::string kind = c.kind;
        int DebugOptions::*field = c.field;
        t.push_back(IntValue(
            c.name, tasks, [this, kind, field] { return TaskCounter(kind, this->*field); },
            [this, kind, field](int v) { SetTaskCounter(kind, v, this->*field); }));
    }
    t.push_back(ActionButton("LoadTestSuite", menu, [this] { LoadTestSuite(); }));
    t.push_back(ActionButton("SDKVersions", menu, [this] { SDKVersions(); }));
    t.push_back(ActionButton("StartTimeBossLevel", "", [this] { StartTimeBossLevel(); }));
    t.push_back(ActionButton("StartJumpsBossLevel", "", [this] { StartJumpsBossLevel(); }));
    t.push_back(ActionButton("WinLevel", "", [this] { WinLevel(); }));
    t.push_back(ActionButton("ReplayLevel", "", [this] { ReplayLevel(); }));
    t.push_back(ActionButton("ShowBannerBackground", "", [this] { ShowBannerBackground(); }));
    t.push_back(ActionButton("HideBannerBackground", "", [this] { HideBannerBackground(); }));
    t.push_back(ActionButton("CompleteAllTasks", "", [this] { CompleteAllTasks(); }));
    t.push_back(ActionButton("Add1000Gems", "", [this] { Add1000Gems(); }));
    t.push_back(ActionButton("UnlockAllBottles", "", [this] { UnlockAllBottles(); }));
    return t;
}

std::string DebugOptions::ABGroup() const {
    IGameDataService* data = Data();
    return data ? LabelText(data->ABTesting().CurrentABGroup()) : "";
}

std::string DebugOptions::ABTest() const {
    IGameDataService* data = Data();
    return data ? LabelText(data->ABTesting().CurrentABTestName()) : "";
}

std::string DebugOptions::CombinedAB() const {
    IGameDataService* data = Data();
    return data ? LabelText(data->ABTesting().CombinedAB()) : "";
}

int DebugOptions::FailCount() const {
    return GameManager::failCount;
}

int DebugOptions::SkipLevelAfterFail() const {
    // 3 is the answer both without a preference store and when the key has no stored value.
    return deps_.prefs ? deps_.prefs->GetInt("skip_level_after_fail", 3) : 3;
}

bool DebugOptions::IsTutorialLevel() const {
    return GameManager::TutorialLevel;
}

int DebugOptions::SessionGamesPlayed() const {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->SessionGamesPlayed() : 0;
}

void DebugOptions::SetSessionGamesPlayed(int value) {
    if (GameManager* manager = GameManager::Instance()) {
        manager->SetSessionGamesPlayed(value);
    }
}

// The flag is kept twice: here for the console's read-out and in GameManager for the game.
// Switching it on also fills the lives up; switching it off leaves the count as it is.
void DebugOptions::SetInfiniteChallengeHealth(bool value) {
    infiniteHealth = value;
    GameManager::InfiniteChallengeHealth = value;
    if (!value) {
        return;
    }
    IGameDataService* data = Data();
    if (!data) {
        return;
    }
    // Through the lives popup, the one place the count changes, so its reminder rule and the
    // screens that show the lives follow; without one in the scene the record is set directly.
    IChallengeService& challenges = data->ChallengeService();
    // A difference, not a total: were the maximum 5 with 2 lives left, the popup would be given 3.
    // A count above the maximum gives a negative number, and zero is not passed on.
    const int missing = RefillLivesPopUp::kMaxLives - challenges.ChallengeHealth();
    if (RefillLivesPopUp* lives = RefillLivesPopUp::Instance()) {
        if (missing != 0) {
            lives->HealthCount(missing);
        }
    } else {
        challenges.SetChallengeHealth(RefillLivesPopUp::kMaxLives);
    }
}

std::string DebugOptions::CurrentProgress() const {
    IGameDataService* data = Data();
    return data ? ToDebugString(data->PlayerProgressService().CurrentProgress()) : "";
}

int DebugOptions::Level() const {
    IGameDataService* data = Data();
    // Levels are shown from 1 while progress counts from 0, so a progress of 4 reads as level 5. A
    // result of 0 means there is no data service.
    return data ? data->PlayerProgressService().TotalProgress() + 1 : 0;
}

void DebugOptions::SetLevel(int value) {
    if (Data() == nullptr) {
        return;
    }
    if (WorldControl* world = WorldControl::Instance()) {
        // The inverse of Level: 5 becomes progress 4, and 1, 0 or a negative number becomes 0.
        world->SetCurrentProgressCheats(value < 2 ? 0 : value - 1);
    }
}

// Each read also refreshes the remembered field. Without a data service it returns 0 and leaves
// that field alone.
int DebugOptions::TaskCounter(const std::string& kind, int& remembered) {
    if (IGameDataService* data = Data()) {
        remembered = data->TaskProgressService().GetDailyTaskCompletion(kind);
        return remembered;
    }
    return 0;
}

// Setting goes through the cheat path, which does not save, so the new count lasts only in memory
// until something else saves the record. The remembered field takes the value as given; the next
// TaskCounter call replaces it with the service's daily count.
void DebugOptions::SetTaskCounter(const std::string& kind, int value, int& remembered) {
    IGameDataService* data = Data();
    if (!data || value < 0) {
        return;
    }
    data->TaskProgressService().UpdateTaskProgressionCheats(kind, value);
    remembered = value;
}

void DebugOptions::LoadTestSuite() {
    auto* sdk = deps_.container ? deps_.container->TryResolve<IAdNetworkSdk>() : nullptr;
    if (!sdk) {
        return;
    }
    // The callback may run after this object is gone, so it captures a weak reference and the
    // queue pointer instead of this.
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue* mainThread = deps_.mainThread;
    sdk->OpenAdInspector([alive, mainThread](const std::string& error) {
        // An empty error means there is nothing to report. Without a queue the error is dropped,
        // as it may not be logged from this thread.
        if (error.empty() || !mainThread) {
            return;
        }
        mainThread->Post([alive, error] {
            // Tested inside the posted job, not before posting: the object can go while the job
            // waits. On the main thread, where this object is also used, the test and the logging
            // cannot be interrupted by its destruction.
            if (!alive.expired()) {
                Log::Warning("ad inspector closed with an error: {}", error);
            }
        });
    });
}

void DebugOptions::SDKVersions() {
    // Without a container or a registered SDK nothing is logged.
    if (auto* social = deps_.container ? deps_.container->TryResolve<ISocialSdk>() : nullptr) {
        Log::Info("{}: {}", kSocialNetworkLabel, social->GraphApiVersion());
    }
}

void DebugOptions::StartTimeBossLevel() {
    if (GameManager* manager = GameManager::Instance()) {
        // The argument picks the kind of boss level: true for time here, false for jumps in the
        // next method.
        manager->PrepareSceneForBossLevel(true);
    }
}

void DebugOptions::StartJumpsBossLevel() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->PrepareSceneForBossLevel(false);
    }
}

void DebugOptions::WinLevel() {
    // Acts on the level being played; with none there is nothing to win.
    if (GamePlayControl* level = GamePlayControl::Instance()) {
        level->FinishLevelCheat();
    }
}

void DebugOptions::ReplayLevel() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->PrepareScene();
    }
}

void DebugOptions::ShowBannerBackground() {
    BannerBackground::ToggleInstance(true);
}

void DebugOptions::HideBannerBackground() {
    BannerBackground::ToggleInstance(false);
}

void DebugOptions::CompleteAllTasks() {
    // Just raises the shared action and does not call the task service itself; what happens
    // depends on who listens. UnlockAllBottles works the same way.
    DebugActions::CompleteAllTasksAction().Invoke();
}

void DebugOptions::Add1000Gems() {
    if (IGameDataService* data = Data()) {
        // Adds to the present balance, so pressing twice gives 2000.
        data->PlayerProgressService().AddGems(1000);
    }
}

void DebugOptions::UnlockAllBottles() {
    DebugActions::UnlockAllBottlesAction().Invoke();
}

}  // namespace bh
