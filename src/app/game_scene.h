// The game scene: the data services (through the service installer), the physics world, the
// world builder, the level state machine, the game manager, the bottle, the screens (one UI
// canvas with the gameplay backdrop, the HUD, the screen stack and the waiting overlay) and the
// ads seam, wired through the container so every component is injected before it awakes.
//
// Owns: the installer, the physics world, the settings the components read (game settings,
// bottle catalogue, the content the screens show).
// Rules: Build runs once, after the platform services are bound in the container. The scene
// must outlive the engine's scene objects (the components keep pointers into its settings), so
// its owner destroys it after the engine. A finished level goes on through the level-end
// screens: the game-over tap asks the ads seam for its interstitial, which continues a frame
// later to the next level or a restart.
#pragma once

#include <memory>

#include "data/bottles_settings.h"
#include "data/data_seams.h"
#include "data/default_services_installer.h"
#include "data/game_settings.h"
#include "platform/event.h"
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

  private:
    GameSceneDeps deps_;
    std::unique_ptr<DefaultServicesInstaller> installer_;
    std::unique_ptr<PhysicsWorld> physics_;
    ScopedConnection frameEndSave_;  // writes the save record at the end of a frame
    std::unique_ptr<IWorldBuilderFlags> worldFlags_;
    std::unique_ptr<IChallengeNotificationScheduler> challengeReminders_;
    std::unique_ptr<IDataAnalytics> analytics_;
    GameSettings settings_;
    BottlesSettings bottles_;
    GameManager* manager_ = nullptr;
    GamePlayControl* gamePlay_ = nullptr;
    BottleControl* bottle_ = nullptr;
    WorldControl* world_ = nullptr;
};

}  // namespace bh
