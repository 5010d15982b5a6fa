#include "app/autoplay/AutoplayBot.h"

#include "app/autoplay/AutoplayChallenges.h"
#include "app/autoplay/AutoplayLeaderboard.h"
#include "app/autoplay/AutoplayModes.h"
#include "app/autoplay/AutoplayShop.h"
#include "app/autoplay/AutoplayTasks.h"

#include <cmath>
#include <optional>

#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "world/WorldControl.h"

namespace bh {

namespace {

// A bottle that never settles (it rides something, it rocks) is kicked after this long anyway.
constexpr int kMaxWaitFrames = 150;
// A flight replans from the real bottle once the first kick has moved it: the model starts
// from the body's actual state instead of the standing picture.
constexpr int kReplanFrame = 2;
// Landing heights the ray check accepts around the predicted top face.
constexpr float kLandingTolerance = 0.06f;
// A carrier is ridden until it stops, but never longer than this.
constexpr int kMaxCarriedFrames = 600;
constexpr const char* kMainMenuPlayButton = "UI/Screens/MainMenuScreen/Content/PlayButton";

}  // namespace

std::vector<AutoplayScreenButton> AutoplayScreenButtons(const AutoplayOptions& options) {
    // The level-end windows: the popups over the game-over screen first (their later buttons),
    // then its skip offer, then the tap that continues. The second chance is taken with its
    // rewarded ad, as a player who wants to go on would; the game-over screen's other offers
    // are passed over. While a rewarded ad is on screen the bot watches it to the end (an
    // entry without a button owns the frame and clicks nothing). Screens the main menu could
    // open are closed again with Back.
    const std::string gameOver = "UI/Screens/GameOverScreen/Content";
    const std::string secondChance = "UI/Screens/SecondChanceScreen/Content";
    // The level-complete window, when screen settings put it in place of the game-over
    // screen: the free multiplied reward is taken, one behind an ad declined, then next.
    const std::string levelComplete = "UI/Screens/LevelCompleteScreen/Content/Panel";
    return {
        {"RewardedAd", ""},
        // The start-up windows (their headless defaults).
        {"PrivacyWindow", "PrivacyWindow/AcceptButton"},
        {"ConsentLayer", "ConsentLayer/AcceptButton"},
        {gameOver + "/ChallengeUnlocked", gameOver + "/ChallengeUnlocked/Card/MaybeLaterButton"},
        {gameOver + "/GameModeUnlocked", gameOver + "/GameModeUnlocked/Card/MaybeLaterButton"},
        {gameOver + "/Skip", gameOver + "/Skip/SkipButton"},
        {gameOver, gameOver + "/TapArea"},
        {levelComplete + "/NextButton", levelComplete + "/NextButton"},
        {levelComplete + "/RewardButton/VideoIcon", levelComplete + "/NoThanksButton"},
        {levelComplete + "/RewardButton", levelComplete + "/RewardButton"},
        {levelComplete, levelComplete + "/NoThanksButton"},
        {secondChance + "/SecondChance", options.declineSecondChance
                                             ? secondChance + "/NoThanksButton"
                                             : secondChance + "/SecondChance/ReviveButton"},
        {"UI/Screens/ShopScreen/Content", "UI/Screens/ShopScreen/Content/Panel/BackButton"},
        {"UI/Waiting/RateUsScreen/Content", "UI/Waiting/RateUsScreen/Content/Card/ExitButton"},
    };
}

AutoplayScreenHandler::AutoplayScreenHandler(std::vector<AutoplayScreenButton> buttons)
    : buttons_(std::move(buttons)) {}

bool AutoplayScreenHandler::Handle(AutoplayBot& bot) {
    const uint64_t version = bot.GetScene().StructureVersion();
    if (windowsVersion_ != version) {
        windowsVersion_ = version;
        windowUp_.assign(buttons_.size(), false);
        for (size_t i = 0; i < buttons_.size(); ++i) {
            windowUp_[i] = bot.Find(buttons_[i].window) != nullptr;
        }
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const AutoplayScreenButton& entry = buttons_[i];
        if (!windowUp_[i]) {
            continue;
        }
        if (entry.window != window_) {
            window_ = entry.window;
            upFrames_ = 0;
        }
        ++upFrames_;
        if (upFrames_ % kClickDelayFrames == 0 && !entry.button.empty() && bot.Find(entry.button)) {
            bot.Click(entry.button);
        }
        return true;
    }
    window_.clear();
    upFrames_ = 0;
    return false;
}

AutoplayBot::AutoplayBot(AutoplayDeps deps, AutoplayOptions options)
    : deps_(std::move(deps)), options_(options) {
    // A leaderboard left open over the menu (after an endless run) is closed first, before any
    // other visit clicks through it. The modes visits come next (they own the frame only inside
    // a visit and on a tower level), then the tasks and shop visits: the screen handler would
    // close the shop with Back.
    handlers_.push_back(std::make_unique<AutoplayLeaderboardHandler>());
    handlers_.push_back(std::make_unique<AutoplayModesHandler>());
    handlers_.push_back(std::make_unique<AutoplayTasksHandler>());
    handlers_.push_back(std::make_unique<AutoplayShopHandler>());
    handlers_.push_back(std::make_unique<AutoplayScreenHandler>(AutoplayScreenButtons(options_)));
    handlers_.push_back(std::make_unique<AutoplayChallengesHandler>());
    handlers_.push_back(std::make_unique<AutoplayKickHandler>());
}

AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Construct(Container& container) {
    manager_ = container.TryResolve<GameManager>();
    gamePlay_ = container.TryResolve<GamePlayControl>();
    bottle_ = container.TryResolve<BottleControl>();
    world_ = container.TryResolve<WorldControl>();
    events_ = container.TryResolve<EventLog>();
}

void AutoplayBot::Awake() {
    if (manager_) {
        connections_ += manager_->StateChangeAsObservable().Subscribe(
            [this](const GameManager::StateChange& c) {
                if (c.newState == GameManager::State::GameFinish) {
                    OnLevelEnd(gamePlay_ && gamePlay_->IsWon());
                }
            });
    }
}

void AutoplayBot::OnDestroy() {
    connections_.Clear();
}

bool AutoplayClickPacer::ClickWhenReady(AutoplayBot& bot, const std::string& path) {
    if (path != path_) {
        path_ = path;
        frames_ = 0;
    }
    if (++frames_ % kClickDelayFrames == 0) {
        bot.Click(path);
    }
    return true;
}

void AutoplayBot::AddHandlerFront(std::unique_ptr<IAutoplayHandler> handler) {
    handlers_.insert(handlers_.begin(), std::move(handler));
}

void AutoplayBot::LateUpdate() {
    for (const auto& handler : handlers_) {
        if (handler->Handle(*this)) {
            return;
        }
    }
}

void AutoplayBot::Tap(const Vector2& screen) {
    Input& input = GetEngine().GetInput();
    input.QueuePointer({PointerPhase::Down, screen});
    input.QueuePointer({PointerPhase::Up, screen});
    ++taps_;
    if (actionObserver_) {
        actionObserver_({screen, {}});
    }
}

void AutoplayBot::TapToPlay() {
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    Tap({float(screen.width) * 0.75f, float(screen.height) * 0.5f});
}

bool AutoplayBot::Click(const std::string& path) {
    if (actionObserver_) {
        actionObserver_({{}, path});
    }
    return deps_.click && deps_.click(path);
}

GameObject* AutoplayBot::Find(std::string_view path) {
    const Scene& scene = GetScene();
    if (foundVersion_ != scene.StructureVersion()) {
        foundVersion_ = scene.StructureVersion();
        found_.clear();
    }
    if (auto it = found_.find(path); it != found_.end()) {
        return it->second;
    }
    GameObject* object = scene.Find(path);
    found_.emplace(std::string(path), object);
    return object;
}

IGameDataService* AutoplayBot::GameData() {
    const uint64_t frame = GetTime().frameCount;
    if (gameDataFrame_ != frame) {
        gameDataFrame_ = frame;
        Container* container = GetScene().GetContainer();
        gameData_ = container ? container->TryResolve<IGameDataService>() : nullptr;
    }
    return gameData_;
}

std::string AutoplayBot::LevelSignature() const {
    std::string s = std::to_string(int(GameManager::CurrentGameMode()));
    if (world_) {
        s += '/';
        s += std::to_string(int(world_->CurrentWorld()));
        s += '/';
        s += std::to_string(world_->CurrentWorldProgressLevel());
        for (const Handle<RoomDef>& room : world_->Rooms()) {
            if (room) {
                s += '/';
                s += room->gameObject().Name();
            }
        }
    }
    return s;
}

void AutoplayBot::OnLevelEnd(bool won) {
    const std::string level = LevelSignature();
    if (level != bannedLevel_) {
        banned_.clear();
        bannedLevel_ = level;
    }
    if (!won) {
        // Which kick lost the attempt is not known (a landing can look good and topple later):
        // the next attempt avoids all of them where it has another choice.
        banned_.insert(decisions_.begin(), decisions_.end());
    }
    decisions_.clear();
}

// --- the kick handler ---------------------------------------------------------------------------

bool AutoplayKickHandler::CanPlay(AutoplayBot& bot) const {
    GameManager* manager = bot.Manager();
    BottleControl* bottle = bot.Bottle();
    if (!manager || !bottle || !bot.World() || bottle->IsDead() ||
        bottle->CurrentState() == BottleControl::State::Undefined) {
        return false;
    }
    switch (manager->CurrentState()) {
        case GameManager::State::MainMenu:
            // The tap that starts play gives the first kick.
            return true;
        case GameManager::State::GamePlay:
            return bot.GamePlay() &&
                   bot.GamePlay()->CurrentState() == GamePlayControl::State::Run &&
                   GameManager::Playing;
        case GameManager::State::GameFinish:
            return false;
    }
    return false;
}

KickPlanner AutoplayKickHandler::MakePlanner(AutoplayBot& bot, FlightModel& model) const {
    BottleControl& bottle = *bot.Bottle();
    model.Capture(*bot.World(), bottle.Body());
    return MakePlanner(bot, model, FlightModel::ParamsOf(bottle));
}

KickPlanner AutoplayKickHandler::MakePlanner(AutoplayBot& bot, const FlightModel& model,
                                             const FlightParams& params) const {
    PhysicsWorld* physics = bot.Physics();
    KickPlanner::LandingCheck check;
    if (physics) {
        const float halfHeight = params.halfHeight;
        check = [physics, halfHeight](const FlightResult& r) {
            const float base = r.position.y - halfHeight;
            const Vector3 origin{r.position.x, base + 0.5f, 0};
            std::optional<RaycastHit> hit = physics->Raycast(origin, {0, -1, 0}, 1.0f);
            return hit && std::fabs(hit->point.y - base) < kLandingTolerance;
        };
    }
    return KickPlanner(model, params, std::move(check));
}

void AutoplayKickHandler::PlanAndKick(AutoplayBot& bot) {
    // The plan from the ground is worked out only if the replan two frames into the flight does
    // not replace it (it replaces the second tap and the decision, and the first tap is the same
    // whatever the plan): the world it reads is kept as it is now.
    BottleControl& bottle = *bot.Bottle();
    GroundPlan& ground = ground_.emplace();
    ground.model.Capture(*bot.World(), bottle.Body());
    ground.params = FlightModel::ParamsOf(bottle);
    ground.state = FlightModel::StateOf(bottle);
    ground.banned = bot.Banned();
    kickX_ = ground.state.position.x;
    bot.RecordDecision(KickPlanner::BanKey(kickX_, 0));  // settled with the plan
    Log::Info("autoplay: kick at x {:.2f}", kickX_);
    // From the main menu the first kick is the play button's (the same start of play as a tap
    // on the level, one frame sooner: the bottle's first physics step after it is the same).
    // While the play button is refused (no analytics consent yet) the tap on the level starts.
    if (bot.Manager()->CurrentState() == GameManager::State::MainMenu &&
        bot.Click(kMainMenuPlayButton) &&
        bot.Manager()->CurrentState() == GameManager::State::GamePlay) {
        phase_ = Phase::Flying;
        flightFrames_ = 0;
        secondAt_ = 0;
        replans_ = 0;
        return;
    }
    bot.TapToPlay();
    phase_ = Phase::Flying;
    flightFrames_ = 0;
    secondAt_ = 0;
    replans_ = 0;
}

bool AutoplayKickHandler::FrozenTap(AutoplayBot& bot) {
    BottleControl& bottle = *bot.Bottle();
    if (!bottle.IsFrozen() || !bottle.IsInAir()) {
        frozenFrames_ = 0;
        return false;
    }
    // The tutorial waits for the next kick: a kick from where the bottle hangs, as a player
    // would tap once the hint is shown.
    if (++frozenFrames_ >= kAutoplayFrozenFrames) {
        frozenFrames_ = 0;
        Log::Info("autoplay: kick from the frozen bottle at x {:.2f}",
                  bottle.transform().Position().x);
        kickX_ = bottle.transform().Position().x;
        bot.TapToPlay();
        phase_ = Phase::Flying;
        flightFrames_ = 0;
        secondAt_ = 0;
        replans_ = 1;
    }
    return true;
}

bool AutoplayKickHandler::Carried(AutoplayBot& bot) {
    const Transform* carrier = bot.Bottle()->transform().Parent();
    if (!carrier) {
        carriedFrames_ = 0;
        return false;
    }
    const Vector3 p = carrier->Position();
    const bool moving = carriedFrames_ == 0 || (p - carrierPosition_).SqrMagnitude() > 1e-8f;
    carrierPosition_ = p;
    ++carriedFrames_;
    return moving && carriedFrames_ < kMaxCarriedFrames;
}

bool AutoplayOnMovingSurface(AutoplayBot& bot) {
    PhysicsWorld* physics = bot.Physics();
    const BottleControl& bottle = *bot.Bottle();
    if (!physics || bottle.IsInAir()) {
        return false;
    }
    const FlightParams params = FlightModel::ParamsOf(bottle);
    const Vector3 p = bottle.transform().Position();
    std::optional<RaycastHit> hit =
        physics->Raycast({p.x, p.y - params.halfHeight + 0.2f, 0}, {0, -1, 0}, 0.5f);
    return hit && hit->rigidbody && hit->rigidbody->IsKinematic();
}

void AutoplayKickHandler::SettleGroundPlan(AutoplayBot& bot) {
    GroundPlan& ground = *ground_;
    KickPlanner planner = MakePlanner(bot, ground.model, ground.params);
    const KickPlan plan = planner.PlanFromGround(ground.state, ground.banned);
    ground_.reset();
    secondAt_ = plan.secondKick ? 1 + plan.secondKick : 0;
    bot.ReviseDecision(KickPlanner::BanKey(kickX_, plan.secondKick));
    Log::Info("autoplay: second tap {} ({})", plan.secondKick, plan.score);
}

void AutoplayKickHandler::Fly(AutoplayBot& bot) {
    ++flightFrames_;
    BottleControl& bottle = *bot.Bottle();
    const bool replanDue = flightFrames_ == kReplanFrame && bottle.Jumps() == 1 && replans_ == 0 &&
                           !(bottle.IsFrozen() && bottle.IsInAir());
    // From the replan frame on, the plan from the ground counts unless the replan replaces it.
    if (ground_ && flightFrames_ >= kReplanFrame && !replanDue) {
        SettleGroundPlan(bot);
    }
    if (FrozenTap(bot)) {
        return;
    }
    // The bottle has landed (or its flight ended some other way): wait for it to stand again.
    if (flightFrames_ > 3 && !bottle.IsInAir()) {
        phase_ = Phase::Waiting;
        stillFrames_ = 0;
        waitFrames_ = 0;
        return;
    }
    if (replanDue) {
        ++replans_;
        ground_.reset();
        FlightModel model;
        KickPlanner planner = MakePlanner(bot, model);
        const int now = flightFrames_;
        const std::set<long>& banned = bot.Banned();
        const float x = kickX_;
        const KickPlan plan =
            planner.PlanInAir(FlightModel::StateOf(bottle), [&banned, now, x](int at) {
                return banned.count(KickPlanner::BanKey(x, at ? now + at - 1 : 0)) > 0;
            });
        // PlanInAir counts from the next frame: 1 taps at once, 0 never.
        secondAt_ = plan.secondKick ? flightFrames_ + plan.secondKick : 0;
        bot.ReviseDecision(KickPlanner::BanKey(kickX_, secondAt_ ? secondAt_ - 1 : 0));
    }
    // A tap queued now is processed at the start of the next frame: queue it one frame early.
    if (secondAt_ && flightFrames_ + 1 == secondAt_) {
        bot.TapToPlay();
        secondAt_ = 0;
    }
}

bool AutoplayKickHandler::Handle(AutoplayBot& bot) {
    if (!CanPlay(bot)) {
        phase_ = Phase::Waiting;
        stillFrames_ = 0;
        waitFrames_ = 0;
        return false;
    }
    if (phase_ == Phase::Flying) {
        Fly(bot);
        return true;
    }
    if (FrozenTap(bot)) {
        return true;
    }
    if (Carried(bot)) {
        stillFrames_ = 0;
        waitFrames_ = 0;
        return true;
    }
    if (AutoplayReadyToKick(bot, stillFrames_, waitFrames_)) {
        PlanAndKick(bot);
    }
    return true;
}

bool AutoplayReadyToKick(AutoplayBot& bot, int& stillFrames, int& waitFrames) {
    const BottleControl& bottle = *bot.Bottle();
    const Rigidbody* body = bottle.Body();
    // A surface that moves is left at once: the bottle would slide off it while waiting to
    // stand still.
    const bool still =
        !bottle.IsInAir() && body &&
        (body->Velocity().Magnitude() < kAutoplayStillSpeed || AutoplayOnMovingSurface(bot));
    stillFrames = still ? stillFrames + 1 : 0;
    ++waitFrames;
    return stillFrames >= kAutoplayStillFrames ||
           (waitFrames >= kMaxWaitFrames && !bottle.IsInAir());
}

AutoplayBot& InstallAutoplay(Engine& engine, Container& container, AutoplayDeps deps,
                             AutoplayOptions options) {
    AutoplayBot* bot = nullptr;
    container.InstantiateWith([&](Container&, Transform* parent) -> GameObject& {
        GameObject& object = engine.GetScene().CreateGameObject("Autoplay", parent);
        bot = &object.AddComponent<AutoplayBot>(std::move(deps), options);
        return object;
    });
    return *bot;
}

}  // namespace bh
