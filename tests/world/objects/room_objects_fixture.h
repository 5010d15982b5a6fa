// A scene for room-object tests: physics, a container with an event log, a world builder whose
// rooms come from JSON written in the test, and the player's bottle. Rooms are read through the
// real room-object registry, so a test room is a room file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_persistence_service.h"
#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/physics.h"
#include "platform/prefs_memory.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "world/RoomLibrary.h"
#include "world/WorldControl.h"
#include "world/WorldSeams.h"

namespace bh::test {

class ObjectsGameState : public IWorldGameState {
  public:
    GameMode mode = GameMode::Normal;
    GameMode CurrentGameMode() const override { return mode; }
    ChallengeType CurrentChallengeType() const override { return ChallengeType::None; }
};

struct RoomObjectsTest : ::testing::Test {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
    PhysicsWorld physics{scene};
    Container container{scene};
    Resources noAssets{"/nonexistent"};
    RoomLibrary library{noAssets};
    ObjectsGameState state;
    EventLog events;
    std::vector<std::string> eventLines;
    Random random{7};
    MemoryPreferenceStore prefs;
    TestClock clock;
    DataPersistenceService persistence{prefs, clock, "001"};
    GameDataService data{persistence, GameDataServiceDeps{&clock, &prefs}};
    WorldControl* world = nullptr;
    BottleControl* bottle = nullptr;
    Rigidbody* bottleBody = nullptr;

    RoomObjectsTest() {
        GameManager::ResetStatics();
        engine.SetPhysics(&physics);
        scene.SetContainer(&container);
        container.BindInstance<RoomLibrary>(library);
        container.BindInstance<IWorldGameState>(state);
        container.BindInstance<EventLog>(events);
        container.BindInstance<Random>(random);
        container.BindInstance<IGameDataService>(data);
        events.SetObserver([this](const std::string& line) { eventLines.push_back(line); });
        GameObject& w = scene.CreateGameObject("World");
        world = &w.AddComponent<WorldControl>();
    }
    ~RoomObjectsTest() override { GameManager::ResetStatics(); }

    // Reads a room from JSON text and registers it under name; fails the test on errors.
    void AddRoom(const std::string& name, const std::string& jsonText) {
        std::vector<std::string> errors;
        auto room = ParseRoom(nlohmann::json::parse(jsonText), name, name + ".json",
                              library.Objects(), errors);
        ASSERT_TRUE(room) << ::testing::PrintToString(errors);
        library.Register(container, *room);
    }
    // Builds one room at the origin outside any world row.
    RoomDef& Build(const std::string& name) {
        GameObject* go = container.Instantiate(name);
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<RoomDef>();
    }
    // The bottle: a tagged body with the bottle's collider and control, spawned at p.
    BottleControl& MakeBottle(Vector3 p) {
        GameObject& go = scene.CreateGameObject("Bottle");
        bottleBody = &AddBottleBody(go);
        bottle = &go.AddComponent<BottleControl>();
        bottle->SpawnAtPosition(p);
        return *bottle;
    }
    // Puts the bottle at p at rest (a teleport) and steps once, so triggers there report.
    void PlaceBottle(Vector3 p, int frames = 2) {
        bottleBody->SetPosition(p);
        bottleBody->SetVelocity({});
        Frames(frames);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }
    int ActivatedObjects() { return data.GetData().DailyTaskProgression.Get("activateObj", 0); }
    // The event lines of one type.
    std::vector<nlohmann::json> Events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : eventLines) {
            auto j = nlohmann::json::parse(line);
            if (j.value("type", "") == type) {
                out.push_back(j);
            }
        }
        return out;
    }
};

}  // namespace bh::test
