// WorldControl: the scene builder. It builds the row of rooms of every kind of scene the game
// plays (regular, random, challenge, boss, endless with its append/drop, tower jump), owns the
// current world and its progress counter, and offers the world lookups and the random pick.
//
// Owns: the rooms of the current scene (created from container templates by name, destroyed at
// the next build), the title instance (made once), the world settings and the catalogues.
// Rules:
//  - One component per scene; Instance() is set when it awakes and cleared when it is destroyed.
//  - Every build starts at the origin and returns with the rooms created, injected and awake,
//    Rooms() in placement order and SpawnPoint() set; it then places the title and writes the
//    "level-built" event {mode, world, rooms}.
//  - Old rooms are switched off and queued for destruction at once (the engine frees them at
//    the end of the frame); anything tagged "Player" riding inside a room is first detached
//    (keeping its world pose), so the bottle never dies with a room.
//  - Inside a KeepRoomsScope a regular or random build of the same level as the build before it
//    may take that build's rooms instead of building them again (see KeepRoomsScope).
//  - Bad data never crashes a build: a missing world row or template, an empty catalogue, an
//    endless world without spawn rooms and a finish room without its own finish anchor are logged
//    and built around (see the .cpp for each fallback).
//  - Room templates are looked up in the container by name; names it lacks are loaded from
//    assets/rooms/ through the RoomLibrary bound in the container (or one of its own).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/config_assets.h"
#include "data/game_types.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "world/RandomLevelsData.h"
#include "world/RoomDef.h"
#include "world/WorldsSettings.h"

namespace bh {

class Container;
class EventLog;
class IGameDataService;
class IWorldGameState;
class Random;
class RoomLibrary;

class WorldControl : public Component {
  public:
    enum class SceneType { Regular = 0, Random = 1 };

    static constexpr int startEndlessRooms = 5;
    static constexpr int maxEndlessRooms = 9;
    // A tower's finish marker is widened by this factor so it spans the tower between its walls.
    static constexpr float kTowerFinishWidthScale = 4;

    WorldControl();
    ~WorldControl() override;

    static WorldControl* Instance();
    // The one-shot flag that makes the next WorldControl rebuild the per-world progress from the
    // total progress when it is created.
    static void ForceEqualizeProgress();
    static bool ForceEqualizeProgressPending();

    // Template names of the finish marker, the title and the checkpoint marker. When the
    // container lacks one at the moment it is first needed, a stand-in is registered: an empty
    // object of that name (no finish volume, no title, no animation). The game registers its
    // own before the first build.
    std::string finishPrefab = "Finish";
    std::string titlePrefab = "GameTitle";
    std::string CheckpointPrefab = "Checkpoint";

    void Construct(Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    // Replaces the settings (and reloads nothing else); for tests and tools.
    void SetWorldsSettings(WorldsSettings settings);
    const WorldsSettings& Settings() const { return worldsSettings_; }
    // Replaces the catalogues (checked against the world rows as a load is).
    void SetRandomLevels(std::map<WorldType, std::vector<RandomLevel>> levels);
    const std::map<WorldType, std::vector<RandomLevel>>& RandomLevels() const {
        return randomLevels_;
    }

    // --- the scene --------------------------------------------------------------------------
    const std::vector<Handle<RoomDef>>& Rooms() const { return rooms_; }
    Vector3 SpawnPoint() const { return spawnPoint_; }
    Vector3 CameraPoint() const { return cameraPoint_; }
    Vector3 LastCheckpoint() const { return lastCheckpoint_; }
    void SetLastCheckpoint(const Vector3& p) { lastCheckpoint_ = p; }
    Transform* TowerJumpFinishTr() const;
    GameObject* Title() const { return title_.Get(); }
    SceneType CurrentSceneType() const { return currentSceneType_; }
    // True when a room of the last build says it is a tutorial level (regular: its template).
    bool TutorialLevel() const { return tutorialLevel_; }
    const TowerJumpData& LastTowerJumpData() const { return towerJumpData_; }

    // --- the world --------------------------------------------------------------------------
    WorldType CurrentWorld() const { return currentWorld_; }
    void SetCurrentWorld(WorldType world) { currentWorld_ = world; }
    int CurrentWorldProgressLevel() const;
    // Stores max(value, 0) for the current world; does not save.
    void SetCurrentWorldProgressLevel(int value);
    // Sets the world and raises OnWorldChanged; while its handlers run, SwitchedTo() names it.
    void SwitchWorld(WorldType world);
    // The world of the SwitchWorld whose handlers are running (none for other world changes).
    std::optional<WorldType> SwitchedTo() const { return switchedTo_; }
    // Clears the per-world progress and credits each level index below newProgress to the world
    // that plays it; then the current world is the last credited one and OnWorldChanged fires.
    void SetCurrentProgressCheats(int newProgress);

    Event<>& OnWorldChanged() { return onWorldChanged_; }
    Event<SceneType>& OnSceneSetup() { return onSceneSetup_; }

    // --- builds -----------------------------------------------------------------------------
    // While one is alive, a regular or random build leaves its rooms standing for the next build
    // of the same level (the continuation after a level end builds the world switched to, then,
    // returning to the menu, the same level again in the same call). The next build takes them
    // instead of building them again only when nothing could tell them from new ones: no object
    // was made and no start was queued since, building them drew no random number and made no
    // tween, routine or event, they are still the scene's last roots, and nothing else was built
    // or changed in them since. It still places the title, writes "level-built" and raises
    // OnSceneSetup as a build does.
    class KeepRoomsScope {
      public:
        explicit KeepRoomsScope(WorldControl& world);
        ~KeepRoomsScope();
        KeepRoomsScope(const KeepRoomsScope&) = delete;
        KeepRoomsScope& operator=(const KeepRoomsScope&) = delete;

      private:
        Handle<WorldControl> world_;
    };
    // How many builds took the rooms of the build before them.
    uint64_t KeptBuilds() const { return keptBuilds_; }

    void SetupScene();
    void SetupCurrentScene();
    void SetupRegularScene();
    void SetupRandomScene();
    // The random scene of catalogue level `level` of the current world, whatever the progress
    // (content checks and the level selection of tools play lines the progression skips).
    void SetupRandomSceneAt(int level);
    void SetupEndlessScene();
    // Called by a room's endless trigger: drops the oldest room at 9 and appends a random one.
    void EndlessTrigger();
    void LoadChallengeLevel(const ChallengeData& data);
    void LoadBossLevelData(const BossLevelData& data);
    void LoadTowerJumpLevel(const TowerJumpData& data);
    void SetupChallengeScene();
    void ReviveLevel();
    void ResumeChairs();
    void ClearWorld();
    // Registers the stand-ins of the finish, title and checkpoint templates the container lacks.
    void RegisterMissingTemplates();

    // --- lookups on the current world and the settings -------------------------------------
    const RoomsList* RegularRooms() const;
    const RoomsList* RandomRooms() const;
    std::string EmptyRoomPrefab() const;
    std::string FinishRoomPrefab() const;
    const LevelWorldElement* GetLevelWorldElementByLevelIndex(int levelIndex) const;
    WorldType GetWorldTypeByLevelIndex(int levelIndex) const;
    int LevelsUntilNextWorld(int totalProgress) const;
    const LevelWorldElement* NextWorld(int totalProgress) const;
    std::string GetStartLocationTaskID(WorldType world) const;
    std::string GetCompleteLocationTaskID(WorldType world) const;
    std::string GetNextWorldLabelText() const;
    // The room indexes of the catalogue entry played at level in world (empty when none).
    std::vector<int> GetRandomLevel(WorldType world, int level) const;
    int GetRegularLevel(int level) const;

  private:
    struct BuildLog;
    // What a build of this level would build: two builds with the same key build the same rooms.
    struct BuildKey {
        SceneType type = SceneType::Regular;
        WorldType world = WorldType::House;
        int level = 0;
        GameMode mode = GameMode::Normal;
        bool operator==(const BuildKey&) const = default;
    };
    // What building rooms can leave behind outside them, read before and after.
    struct BuildMarks;
    BuildMarks ReadMarks();
    // True when the rooms standing are kept for this build (see KeepRoomsScope).
    bool TakeKeptRooms(const BuildKey& key);
    // Called at the end of a build whose rooms left no marks outside them.
    void KeepRooms(const BuildKey& key);
    void DropKeptRooms() { kept_.valid = false; }
    GameObject* CreateRoomObject(const std::string& templateName);
    RoomDef* AddRoom(const std::string& templateName);
    void AddRoomWithoutPool(RoomDef& room);
    RoomDef* AddEmptyRoom();
    void AddFinish(RoomDef& room);
    void AddFinishRoom();
    void AddTitle(const Vector3& spawnPosition);
    void FinishBuild(const char* mode);
    void SetupChallengeLevel(const ChallengeData& data);
    void SetupBossLevel(const BossLevelData& data);
    void SetupTowerJumpLevel(const TowerJumpData& data);
    void SetupRoomWithFinish(const std::string& roomTemplate);
    void DestroyRoom(RoomDef& room);
    void CheckCatalogues();
    GameMode CurrentGameMode() const;
    IWorldGameState* GameState() const;
    int TotalProgress() const;

    Container* container_ = nullptr;
    IGameDataService* gameData_ = nullptr;
    EventLog* events_ = nullptr;
    RoomLibrary* library_ = nullptr;
    std::unique_ptr<RoomLibrary> ownLibrary_;

    WorldsSettings worldsSettings_;
    std::map<WorldType, std::vector<RandomLevel>> randomLevels_;
    std::vector<Handle<RoomDef>> rooms_;
    // Per-world progress kept here when no data service is bound (tools, tests).
    std::map<WorldType, int> localProgress_;
    Vector3 lastSpawnedPosition_{};
    Vector3 spawnPoint_{};
    Vector3 cameraPoint_{};
    Vector3 lastCheckpoint_{};
    Handle<GameObject> towerJumpFinishTr_;
    Handle<GameObject> title_;
    SceneType currentSceneType_ = SceneType::Regular;
    WorldType currentWorld_ = WorldType::House;
    std::optional<WorldType> switchedTo_;
    ChallengeData challengeData_;
    TowerJumpData towerJumpData_;
    bool tutorialLevel_ = false;
    Random* random_ = nullptr;
    struct KeptRooms {
        bool valid = false;
        BuildKey key;
        uint64_t nextInstanceId = 0;
        size_t startQueueSize = 0;
    } kept_;
    int keepDepth_ = 0;
    uint64_t keptBuilds_ = 0;
    Event<> onWorldChanged_;
    Event<SceneType> onSceneSetup_;
};

}  // namespace bh
