// The game scene: the data services (through the service installer), the physics world, the
// world builder, the level state machine, the game manager, the bottle and the full-screen
// backdrop, wired through the container so every component is injected before it awakes.
//
// Owns: the installer, the physics world, the settings the components read (game settings,
// bottle catalogue) and the stand-in for the level-end screens.
// Rules: Build runs once, after the platform services are bound in the container. The scene
// must outlive the engine's scene objects (the components keep pointers into its settings), so
// its owner destroys it after the engine. Until the level-end screens exist, a finished level
// continues by itself one second later: LevelNext after a win, LevelRestart after a loss.
#pragma once

#include <memory>

#include "data/bottles_settings.h"
#include "data/data_seams.h"
#include "data/default_services_installer.h"
#include "data/game_settings.h"
#include "platform/physics.h"

namespace bh {

class BottleControl;
class Container;
class Engine;
class EventLog;
class GameManager;
class GamePlayControl;
class IClock;
class IPreferenceStore;
class Resources;
class WorldControl;

struct GameSceneDeps {
    Engine* engine = nullptr;
    Container* container = nullptr;
    IPreferenceStore* prefs = nullptr;
    const IClock* clock = nullptr;
    const Resources* resources = nullptr;
    EventLog* events = nullptr;  // optional: where the data services' analytics calls go
};

class GameScene {
  public:
    explicit GameScene(GameSceneDeps deps);
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    void Build();

    PhysicsWorld& Physics() { return *physics_; }
    GameManager* Manager() const { return manager_; }
    GamePlayControl* GamePlay() const { return gamePlay_; }
    BottleControl* Bottle() const { return bottle_; }
    WorldControl* World() const { return world_; }

    // The seconds after a level end before the stand-in continuation runs.
    static constexpr double kContinueDelay = 1.0;

  private:
    GameSceneDeps deps_;
    std::unique_ptr<DefaultServicesInstaller> installer_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<IWorldBuilderFlags> worldFlags_;
    std::unique_ptr<IDataAnalytics> analytics_;
    GameSettings settings_;
    BottlesSettings bottles_;
    GameManager* manager_ = nullptr;
    GamePlayControl* gamePlay_ = nullptr;
    BottleControl* bottle_ = nullptr;
    WorldControl* world_ = nullptr;
};

}  // namespace bh
