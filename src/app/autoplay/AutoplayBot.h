// The autoplay bot: plays the game as a player would, only by tapping the screen (through the
// same input queue as a player's taps) or clicking UI elements by path. It reads the game's
// state to decide when to tap and never changes it itself.
//
// Owns: its situation handlers, its subscriptions to the game manager, the memory of kicks that
// lost an attempt of the current level.
// Rules:
//  - Runs in LateUpdate, after the bottle's frame update; a tap queued there is delivered at the
//    start of the next frame, which is the frame the flight model calls 1.
//  - Handlers are asked in order each frame; the first that owns the situation acts (or waits)
//    and the rest are skipped. The tasks and shop visits (AutoplayTasks.h, AutoplayShop.h)
//    come first, from the main menu; then the window handler answers every window listed
//    in AutoplayScreenButtons (the one place for the game's windows: privacy window, consent
//    layer, and the main menu, level-end screens and ad offers as they arrive); then the
//    challenges handler (AutoplayChallenges.h) visits its screen; then the kick handler plays.
//    The leaderboard handler (AutoplayLeaderboard.h) is asked before all of them. A situation a
//    button table cannot express gets a handler of its own in front (AddHandlerFront).
//  - The second chance is taken with its rewarded ad (unless the options decline it) and the ad
//    is watched to the end; the game-over screen's rewarded offers are passed over.
//  - Main thread only; nothing outlives the component (connections are members).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/autoplay/FlightModel.h"
#include "app/autoplay/KickPlanner.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

class BottleControl;
class Engine;
class EventLog;
class GameManager;
class GamePlayControl;
class IGameDataService;
class PhysicsWorld;
class WorldControl;
class AutoplayBot;

struct AutoplayOptions {
    bool declineSecondChance = false;  // answer the second chance with its decline button
    bool visitChallenges = true;       // play the challenges when one waits
    bool visitShop = true;             // buy a random skin in the shop when the gems cover one
    bool visitTasks = true;            // claim tasks and open chests on the tasks screen
    bool visitLeaderboard = true;      // look at the weekly leaderboard and take its reward
    bool visitModes = true;            // play tower levels and endless runs once they open
};

// What the bot is given besides the container: the physics world it checks landings against
// and the click on a UI element by path that scripts use (false when it is missing or not
// clickable).
struct AutoplayDeps {
    PhysicsWorld* physics = nullptr;
    std::function<bool(const std::string& path)> click;
};

// One situation the bot knows how to get through.
class IAutoplayHandler {
  public:
    virtual ~IAutoplayHandler() = default;
    virtual const char* Name() const = 0;
    // True when the handler owns the current situation (it acted or is waiting on it).
    virtual bool Handle(AutoplayBot& bot) = 0;
};

// Paces a visit's clicks as a player would: a button is clicked once it has been waited on for
// kClickDelayFrames frames, then again every kClickDelayFrames frames while it stays.
class AutoplayClickPacer {
  public:
    static constexpr int kClickDelayFrames = 30;

    // Counts a frame waiting on `path` (a new path starts the count again) and clicks when due.
    // Always true: the visit owns the frame while it waits.
    bool ClickWhenReady(AutoplayBot& bot, const std::string& path);
    // True when the next ClickWhenReady on `path` clicks.
    bool ClicksNext(const std::string& path) const {
        return path == path_ && (frames_ + 1) % kClickDelayFrames == 0;
    }
    // True when `path` has been waited on for three clicks and is still there.
    bool StuckOn(const std::string& path) const {
        return path == path_ && frames_ >= kClickDelayFrames * 3;
    }
    void Reset() { path_.clear(); }

  private:
    std::string path_;
    int frames_ = 0;
};

class AutoplayBot : public Component {
  public:
    explicit AutoplayBot(AutoplayDeps deps = {}, AutoplayOptions options = {});
    ~AutoplayBot() override;

    void Construct(Container& container) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Handlers asked before the ones already there (screens put themselves in front).
    void AddHandlerFront(std::unique_ptr<IAutoplayHandler> handler);

    // A tap at screen pixels (origin bottom-left), delivered at the start of the next frame.
    void Tap(const Vector2& screen);
    // The tap the bot uses for play: right of the middle, half-way up.
    void TapToPlay();
    // Clicks the UI element at a scene path; false when it is missing or not clickable.
    bool Click(const std::string& path);
    // The active object at a scene path, as Scene::Find gives it. The handlers ask for the same
    // few paths every frame, so the answers are kept until the scene's structure changes (the
    // only thing they depend on).
    GameObject* Find(std::string_view path);
    // The game's data service from the scene's container, looked up once per frame; null while
    // there is none.
    IGameDataService* GameData();

    const AutoplayOptions& Options() const { return options_; }
    void SetOptions(const AutoplayOptions& options) { options_ = options; }
    GameManager* Manager() const { return manager_; }
    GamePlayControl* GamePlay() const { return gamePlay_; }
    BottleControl* Bottle() const { return bottle_; }
    WorldControl* World() const { return world_; }
    PhysicsWorld* Physics() const { return deps_.physics; }
    EventLog* Events() const { return events_; }

    // Kicks of lost attempts of the current level (by standing spot and second tap): the next
    // attempt chooses others where it can.
    const std::set<long>& Banned() const { return banned_; }
    // The choice of a new flight, and a changed choice for the flight under way.
    void RecordDecision(long key) { decisions_.push_back(key); }
    void ReviseDecision(long key) {
        if (!decisions_.empty()) {
            decisions_.back() = key;
        }
    }
    int Taps() const { return taps_; }

    // What the bot did, in order (a tap at screen pixels, or a click by path), for a harness
    // that replays a recorded game without the bot; none is kept while no observer is set.
    struct Action {
        Vector2 tap{};
        std::string click;  // empty for a tap
    };
    void SetActionObserver(std::function<void(const Action&)> observer) {
        actionObserver_ = std::move(observer);
    }

  private:
    void OnLevelEnd(bool won);
    std::string LevelSignature() const;

    AutoplayDeps deps_;
    AutoplayOptions options_;
    std::vector<std::unique_ptr<IAutoplayHandler>> handlers_;
    GameManager* manager_ = nullptr;
    GamePlayControl* gamePlay_ = nullptr;
    BottleControl* bottle_ = nullptr;
    WorldControl* world_ = nullptr;
    EventLog* events_ = nullptr;
    ConnectionBag connections_;
    std::set<long> banned_;
    std::vector<long> decisions_;  // of the attempt under way
    std::string bannedLevel_;
    int taps_ = 0;
    std::function<void(const Action&)> actionObserver_;
    // Find's answers for the scene's structure version `foundVersion_`.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const {
            return std::hash<std::string_view>{}(path);
        }
    };
    std::unordered_map<std::string, GameObject*, PathHash, std::equal_to<>> found_;
    uint64_t foundVersion_ = ~uint64_t(0);
    IGameDataService* gameData_ = nullptr;
    uint64_t gameDataFrame_ = ~uint64_t(0);
};

// A button the bot clicks while a window is up: while the object at `window` is active, the
// bot clicks `button` once it has been up for a moment (its show animation), and plays nothing
// else. Entries are asked in order; the first window that is up owns the frame.
struct AutoplayScreenButton {
    std::string window;
    std::string button;
};

// The windows of the game and the button the bot answers each with (one place for all of
// them; an entry without a button makes the bot wait while that window is up).
std::vector<AutoplayScreenButton> AutoplayScreenButtons(const AutoplayOptions& options);

// Gets the bot through the game's windows by clicking their buttons by path.
class AutoplayScreenHandler final : public IAutoplayHandler {
  public:
    // Frames a window is up before its button is clicked (and between repeated clicks).
    static constexpr int kClickDelayFrames = 30;

    explicit AutoplayScreenHandler(std::vector<AutoplayScreenButton> buttons);
    const char* Name() const override { return "screens"; }
    bool Handle(AutoplayBot& bot) override;

  private:
    std::vector<AutoplayScreenButton> buttons_;
    std::string window_;  // the window up in the last frame
    int upFrames_ = 0;
    // Which windows are up, looked up again only when the scene's structure changed.
    uint64_t windowsVersion_ = ~uint64_t(0);
    std::vector<bool> windowUp_;
};

// The bottle counts as standing once it has been this slow for this many frames.
inline constexpr float kAutoplayStillSpeed = 0.05f;
inline constexpr int kAutoplayStillFrames = 6;
// A bottle frozen in the air (a tutorial's pause) is kicked on after this many frames.
inline constexpr int kAutoplayFrozenFrames = 20;

// Whether the bottle stands on a body that moves (a mover, a breaking shelf, a tipping chair).
bool AutoplayOnMovingSurface(AutoplayBot& bot);

// Counts the frames the bottle has stood still and the frames waited; true once it is time to
// kick: it stood still long enough, or it never settles (it rides or rocks) and has waited long
// enough on the ground. A moving surface counts as still, so the bottle leaves it at once.
bool AutoplayReadyToKick(AutoplayBot& bot, int& stillFrames, int& waitFrames);

// Plays the level: waits until the bottle stands still, then taps for the first kick and at
// the planned moment for the second.
class AutoplayKickHandler final : public IAutoplayHandler {
  public:
    const char* Name() const override { return "kick"; }
    bool Handle(AutoplayBot& bot) override;

  private:
    enum class Phase { Waiting, Flying };
    bool CanPlay(AutoplayBot& bot) const;
    void PlanAndKick(AutoplayBot& bot);
    void Fly(AutoplayBot& bot);
    KickPlanner MakePlanner(AutoplayBot& bot, FlightModel& model) const;
    KickPlanner MakePlanner(AutoplayBot& bot, const FlightModel& model,
                            const FlightParams& params) const;
    // Works out the plan from the ground kept at the kick.
    void SettleGroundPlan(AutoplayBot& bot);
    // Room objects that move the bottle: a frozen bottle waits for a tap, a carrier is ridden
    // until it stops, a moving or tipping surface is left as soon as the bottle stands on it.
    bool FrozenTap(AutoplayBot& bot);
    bool Carried(AutoplayBot& bot);

    Phase phase_ = Phase::Waiting;
    int stillFrames_ = 0;
    int waitFrames_ = 0;
    int flightFrames_ = 0;
    int secondAt_ = 0;  // flight frame at which the second tap is delivered (0: none)
    int replans_ = 0;
    float kickX_ = 0;  // where the bottle stood at the first kick of this flight
    int frozenFrames_ = 0;
    int carriedFrames_ = 0;
    Vector3 carrierPosition_{};
    // What the plan from the ground reads, kept from the kick until the replan replaces the
    // plan or its choice is needed.
    struct GroundPlan {
        FlightModel model;
        FlightParams params;
        FlightState state;
        std::set<long> banned;
    };
    std::optional<GroundPlan> ground_;
};

// Installs the bot in the engine's scene (an object "Autoplay" with the component).
AutoplayBot& InstallAutoplay(Engine& engine, Container& container, AutoplayDeps deps,
                             AutoplayOptions options = {});

}  // namespace bh
