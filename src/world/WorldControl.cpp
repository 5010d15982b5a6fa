/*
 * Builds the current level by instantiating room templates and laying them end to end, each at the
 * exit of the one before. The scene and level calls pick the rooms from the world settings, the
 * random-level catalogue or the caller's data, clear the old world, add rooms and pass through
 * FinishBuild, which sets the spawn point, title and event. Within a KeepRoomsScope, a regular or
 * random build can be taken over by the next one if key and scene still match; code that changes
 * the rooms or their sources withdraws that offer first. Construct has to run before any build,
 * since it supplies the container, library and settings.
 */
#include "world/WorldControl.h"

#include <algorithm>

#include "data/data_seams.h"
#include "data/facet.h"
#include "data/game_data_service.h"
#include "platform/async.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/tween.h"
#include "world/RoomLibrary.h"
#include "world/WorldSeams.h"

namespace bh {

namespace {
// Set by Awake and cleared by OnDestroy, so Instance() is null outside that span.
WorldControl* g_instance = nullptr;
// Kept outside the class so that the request can be made before any WorldControl exists. It waits
// for the next Awake, which carries it out and clears it.
bool g_forceEqualizeProgress = false;
}  // namespace

WorldControl::WorldControl() = default;
WorldControl::~WorldControl() = default;

WorldControl* WorldControl::Instance() {
    return g_instance;
}

void WorldControl::ForceEqualizeProgress() {
    g_forceEqualizeProgress = true;
}

bool WorldControl::ForceEqualizeProgressPending() {
    return g_forceEqualizeProgress;
}

void WorldControl::Construct(Container& container) {
    container_ = &container;
    // These services are optional: a missing one leaves a null pointer, and the code below tests
    // for it or falls back.
    gameData_ = container.TryResolve<IGameDataService>();
    events_ = container.TryResolve<EventLog>();
    random_ = container.TryResolve<Random>();
    library_ = container.TryResolve<RoomLibrary>();
    const Resources* resources = container.TryResolve<Resources>();
    // Without a shared library the class owns a private one. The empty Resources is static so that
    // it outlives the library made from it.
    if (!library_) {
        static const Resources noAssets("");
        ownLibrary_ = std::make_unique<RoomLibrary>(resources ? *resources : noAssets);
        library_ = ownLibrary_.get();
    }
    // Settings found in the container win over those loaded from resources. With neither,
    // worldsSettings_ keeps its default.
    if (const auto* settings = container.TryResolve<WorldsSettings>()) {
        worldsSettings_ = *settings;
    } else if (resources) {
        worldsSettings_ = WorldsSettings::Load(*resources);
    }
    if (resources) {
        randomLevels_ = RandomLevelsData(*resources).Load();
    }
}

void WorldControl::Awake() {
    g_instance = this;
    // The total is read as the argument before the call clears the progress, so a total of 7 stays
    // 7 but is dealt out again over the worlds in level order.
    if (g_forceEqualizeProgress) {
        SetCurrentProgressCheats(TotalProgress());
        g_forceEqualizeProgress = false;
    }
    rooms_.clear();
    // Both catalogues are loaded by now, and the check needs the two together.
    CheckCatalogues();
}

void WorldControl::OnDestroy() {
    // A newer instance may have taken the slot in its own Awake; it must not be unregistered by
    // the older one going away.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void WorldControl::SetWorldsSettings(WorldsSettings settings) {
    // Kept rooms were chosen from the old settings, and a BuildKey holds only scene type, world,
    // level and mode, so it could not show the change.
    DropKeptRooms();
    worldsSettings_ = std::move(settings);
    CheckCatalogues();
}

void WorldControl::SetRandomLevels(std::map<WorldType, std::vector<RandomLevel>> levels) {
    // As with new settings, a key from before would still match although its line may now list
    // other rooms.
    DropKeptRooms();
    randomLevels_ = std::move(levels);
    CheckCatalogues();
}

// A catalogue entry that names a room the world does not have loses its rooms, with an error
// naming the world and the line; it keeps its place, so the later lines stay the levels of their
// world progress.
void WorldControl::CheckCatalogues() {
    for (auto& entry : randomLevels_) {
        const WorldType world = entry.first;
        std::vector<RandomLevel>& levels = entry.second;
        const WorldData* row = worldsSettings_.Find(world);
        // A world without a row has no room list to compare with, so its lines stay as they are;
        // RandomRooms gives null for it and the build skips each index.
        if (!row) {
            continue;
        }
        // Valid indexes run from 0 to count - 1: with 5 rooms, both -1 and 5 are rejected.
        int count = static_cast<int>(row->randomRooms.prefabs.size());
        for (RandomLevel& level : levels) {
            for (int index : level.roomsIndexes) {
                if (index < 0 || index >= count) {
                    Log::Error(
                        "random levels '{}{}': line {} names room index {}, but the world has "
                        "{} random rooms; skipped",
                        WorldTypeName(world), RandomLevelsData::dataName, level.sourceLine, index,
                        count);
                    // The break must follow at once, because clearing the list invalidates the
                    // iterators of the loop running over it. The emptied line is later treated as
                    // having no random level.
                    level.roomsIndexes.clear();
                    break;
                }
            }
        }
    }
}

// Gives each named marker without a template a bare object of that name, so Instantiate has
// something to create. Repeated calls are fine, as names already present are skipped.
void WorldControl::RegisterMissingTemplates() {
    if (!container_) {
        return;
    }
    for (const std::string* name : {&finishPrefab, &titlePrefab, &CheckpointPrefab}) {
        if (!name->empty() && !container_->HasTemplate(*name)) {
            // The factory runs later, so it captures its own copy of the name and not the pointer
            // to the member.
            std::string objectName = *name;
            container_->RegisterTemplate(
                *name, [objectName](Container& c, Transform* parent) -> GameObject& {
                    return c.GetScene().CreateGameObject(objectName, parent);
                });
        }
    }
}

IWorldGameState* WorldControl::GameState() const {
    // Looked up on every call and not stored, so a state registered after Construct is still
    // found.
    return container_ ? container_->TryResolve<IWorldGameState>() : nullptr;
}

GameMode WorldControl::CurrentGameMode() const {
    IWorldGameState* state = GameState();
    return state ? state->CurrentGameMode() : GameMode::Normal;
}

Transform* WorldControl::TowerJumpFinishTr() const {
    return towerJumpFinishTr_ ? &towerJumpFinishTr_->transform() : nullptr;
}

// --- the world ------------------------------------------------------------------------------

int WorldControl::CurrentWorldProgressLevel() const {
    // The game data service is the source of progress whenever it is there; localProgress_ serves
    // only without it, and a world with no entry counts as 0.
    if (gameData_) {
        return gameData_->PlayerProgressService().GetWorldProgress(currentWorld_);
    }
    auto it = localProgress_.find(currentWorld_);
    return it == localProgress_.end() ? 0 : it->second;
}

void WorldControl::SetCurrentWorldProgressLevel(int value) {
    // Negative values are stored as 0: -3 becomes 0.
    int v = std::max(value, 0);
    if (gameData_) {
        gameData_->PlayerProgressService().CurrentProgress()[currentWorld_] = v;
    } else {
        localProgress_[currentWorld_] = v;
    }
}

int WorldControl::TotalProgress() const {
    if (gameData_) {
        return gameData_->PlayerProgressService().TotalProgress();
    }
    int sum = 0;
    for (const auto& [w, p] : localProgress_) {
        sum += p;
    }
    return sum;
}

void WorldControl::SwitchWorld(WorldType world) {
    currentWorld_ = world;
    // A listener may switch worlds again from inside Invoke, so the outer value is saved and put
    // back. If the listener for world A switches to B, switchedTo_ goes A, B, A and then back to
    // its value before the call, while currentWorld_ stays B.
    const std::optional<WorldType> outer = switchedTo_;
    switchedTo_ = world;
    onWorldChanged_.Invoke();
    switchedTo_ = outer;
}

void WorldControl::SetCurrentProgressCheats(int newProgress) {
    if (gameData_) {
        gameData_->PlayerProgressService().CurrentProgress().clear();
    } else {
        localProgress_.clear();
    }
    // Each level index is credited to the world that plays it; every step raises the total by
    // one (an index without a run is credited to Undefined, which the total counts as well).
    while (TotalProgress() < newProgress) {
        // The running total doubles as the next level index: from 0 to a target of 3, indexes 0, 1
        // and 2 are credited. currentWorld_ is left at the world of the last one; with a target of
        // 0 or less it does not change.
        currentWorld_ = GetWorldTypeByLevelIndex(TotalProgress());
        SetCurrentWorldProgressLevel(AddSaturated(CurrentWorldProgressLevel(), 1));
    }
    if (onWorldChanged_.HasListeners()) {
        onWorldChanged_.Invoke();
    }
}

// --- placement ------------------------------------------------------------------------------

GameObject* WorldControl::CreateRoomObject(const std::string& templateName) {
    // Null means the room is skipped, and callers carry on with the rest of the build.
    if (!container_) {
        Log::Error("WorldControl: no container; room '{}' not built", templateName);
        return nullptr;
    }
    if (templateName.empty()) {
        Log::Error("WorldControl: world {} names no room template here; room skipped",
                   WorldTypeName(currentWorld_));
        return nullptr;
    }
    // Has to come before Instantiate, which gets only the name and so depends on the container
    // knowing the template.
    if (!library_->Ensure(*container_, templateName)) {
        return nullptr;
    }
    GameObject* go = container_->Instantiate(templateName);
    // AddRoom and AddFinishRoom dereference the RoomDef without a test, relying on this check.
    if (go && !go->GetComponent<RoomDef>()) {
        Log::Error("WorldControl: template '{}' has no RoomDef at its root; room skipped",
                   templateName);
        // Switched off first because destruction waits until the end of the frame.
        go->SetActive(false);
        GetScene().Destroy(*go);
        return nullptr;
    }
    return go;
}

// On null the chain is unchanged, so the next room takes the place this one would have had.
RoomDef* WorldControl::AddRoom(const std::string& templateName) {
    GameObject* go = CreateRoomObject(templateName);
    if (!go) {
        return nullptr;
    }
    RoomDef* room = go->GetComponent<RoomDef>();
    AddRoomWithoutPool(*room);
    return room;
}

void WorldControl::AddRoomWithoutPool(RoomDef& room) {
    // The room has to be placed before its end point is read below, as the end point moves with
    // it. That position becomes the start of the next room.
    room.PlaceOnPosition(lastSpawnedPosition_);
    if (CurrentGameMode() != GameMode::Endless) {
        room.DisableEndlessTrigger();
    }
    lastSpawnedPosition_ = room.EndPointPos();
    // The count is taken before this room is appended, so it equals the room's index: rooms 0 and
    // 1 get false, room 2 and later get true.
    room.ToggleSpawnPoint(rooms_.size() > 1);
    rooms_.emplace_back(&room);
}

RoomDef* WorldControl::AddEmptyRoom() {
    return AddRoom(EmptyRoomPrefab());
}

void WorldControl::AddFinish(RoomDef& room) {
    // A room without the anchor gets a separate finish room after it in place of a marker inside
    // it.
    if (!room.finishPos) {
        AddFinishRoom();
        return;
    }
    RegisterMissingTemplates();
    // The marker is a child of the room, so it moves with the room and is destroyed with it.
    if (GameObject* marker = container_->Instantiate(finishPrefab, &room.transform())) {
        marker->transform().SetPosition(room.finishPos->transform().Position());
    }
}

void WorldControl::AddFinishRoom() {
    GameObject* go = CreateRoomObject(FinishRoomPrefab());
    if (!go) {
        return;
    }
    // Needs no test, since CreateRoomObject returns only objects that carry a RoomDef.
    RoomDef& room = *go->GetComponent<RoomDef>();
    RegisterMissingTemplates();
    if (room.finishPos) {
        AddFinish(room);  // before placement: the marker moves with the room
    } else if (GameObject* marker = container_->Instantiate(finishPrefab, &room.transform())) {
        // A finish room without its own anchor would ask for another finish room without end;
        // its exit holds the marker instead.
        Log::Error(
            "WorldControl: finish room '{}' has no 'finishPos' anchor; the finish is put "
            "at its end point",
            room.templateName);
        marker->transform().SetPosition(room.EndPointPos());
    }
    AddRoomWithoutPool(room);
}

void WorldControl::AddTitle(const Vector3& spawnPosition) {
    // The title is created once and reused by later builds; ClearWorld does not remove it.
    if (!title_ && container_) {
        RegisterMissingTemplates();
        title_ = container_->Instantiate(titlePrefab);
    }
    if (title_) {
        Vector3 p = title_->transform().Position();
        // Only x follows the spawn point: a spawn at x = 12 puts the title at 13, while y and z
        // keep their current values.
        title_->transform().SetPosition({spawnPosition.x + 1.0f, p.y, p.z});
        if (auto* title = title_->GetComponent<ILevelTitle>()) {
            title->Show();
        }
    }
}

void WorldControl::DestroyRoom(RoomDef& room) {
    GameObject& go = room.gameObject();
    // The bottle may ride a carrier inside the room: it leaves the room first, keeping its pose.
    std::vector<Transform*> stack{&go.transform()};
    // Walks the room's hierarchy with an explicit stack. A node without a "Player" child just
    // passes its children on; one with such a child is split below.
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        const std::vector<Transform*>& children = t->Children();
        const bool riders = std::any_of(children.begin(), children.end(), [](Transform* child) {
            return child->gameObject().CompareTag("Player");
        });
        if (!riders) {
            stack.insert(stack.end(), children.begin(), children.end());
            continue;
        }
        // Loops over a copy, because SetParent changes the child list being read. A detached
        // object is not searched further; its siblings are.
        for (Transform* child : std::vector<Transform*>(children)) {
            if (child->gameObject().CompareTag("Player")) {
                child->SetParent(nullptr, true);
            } else {
                stack.push_back(child);
            }
        }
    }
    // Off at once, so its colliders leave the physics world before the next step; freed at the
    // end of the frame.
    go.SetActive(false);
    GetScene().Destroy(go);
}

void WorldControl::ClearWorld() {
    DropKeptRooms();
    // Puts the first room of the next build back at the origin.
    lastSpawnedPosition_ = Vector3{};
    for (auto& room : rooms_) {
        // A handle can outlive its room, so each is tested before use.
        if (room) {
            DestroyRoom(*room);
        }
    }
    rooms_.clear();
}

void WorldControl::FinishBuild(const char* mode) {
    // Normally room 0 is the leading empty room and room 1 the first real one, so the player
    // starts in room 1. A tower jump level has a single room and uses room 0; with no rooms the
    // spawn is the origin.
    if (rooms_.size() > 1 && rooms_[1]) {
        spawnPoint_ = rooms_[1]->SpawnPointPos();
    } else if (!rooms_.empty() && rooms_[0]) {
        spawnPoint_ = rooms_[0]->SpawnPointPos();
    } else {
        spawnPoint_ = Vector3{};
    }
    AddTitle(spawnPoint_);
    if (events_) {
        events_->WriteWith("level-built", [&] {
            nlohmann::ordered_json names = nlohmann::ordered_json::array();
            for (const auto& room : rooms_) {
                // A room that is gone is written as an empty name, so the positions in the list
                // still match the order of the chain.
                names.push_back(room ? room->templateName : std::string());
            }
            return EventLog::Fields{{"mode", mode},
                                    {"world", std::string(WorldTypeName(currentWorld_))},
                                    {"rooms", names}};
        });
    }
}

// --- builds ---------------------------------------------------------------------------------

WorldControl::KeepRoomsScope::KeepRoomsScope(WorldControl& world) : world_(&world) {
    // A depth, not a flag, so scopes can be nested and only the end of the outermost one drops the
    // kept rooms.
    ++world.keepDepth_;
}

WorldControl::KeepRoomsScope::~KeepRoomsScope() {
    // The world may be destroyed while the scope is open, so the handle is tested before the
    // counter is touched.
    if (WorldControl* world = world_.Get(); world && --world->keepDepth_ == 0) {
        world->DropKeptRooms();
    }
}

// A snapshot of things a build may disturb besides its rooms: the random generator, tweens,
// routines and events. Equal snapshots before and after mean that taking over the rooms would not
// leave out such an effect.
struct WorldControl::BuildMarks {
    std::optional<Random> random;
    uint64_t tweens = 0;
    uint64_t routines = 0;
    uint64_t events = 0;
    bool operator==(const BuildMarks&) const = default;
};

WorldControl::BuildMarks WorldControl::ReadMarks() {
    BuildMarks marks;
    // Outside a scope both readings are equal defaults, so the build counts as unmarked; KeepRooms
    // then still records the offer as not valid.
    if (keepDepth_ == 0) {
        return marks;  // nothing is kept: not worth reading
    }
    if (random_) {
        // Copies the whole generator, so that a draw made during the build shows up as a
        // difference.
        marks.random = *random_;
    }
    Engine& engine = GetEngine();
    marks.tweens = engine.Tweens().MadeCount();
    marks.routines = engine.Async().ListedCount();
    marks.events = events_ ? events_->TotalCount() : 0;
    return marks;
}

// Called after FinishBuild, so objects made there are included. The next instance id and the start
// queue size record the state of the scene; TakeKeptRooms refuses the rooms if either has changed
// since.
void WorldControl::KeepRooms(const BuildKey& key) {
    kept_.valid = keepDepth_ > 0;
    kept_.key = key;
    kept_.nextInstanceId = Scene::NextInstanceId();
    kept_.startQueueSize = GetScene().StartQueueSize();
}

bool WorldControl::TakeKeptRooms(const BuildKey& key) {
    if (!kept_.valid) {
        return false;
    }
    // The offer is used up whatever the outcome. After a success the caller makes a new one with
    // KeepRooms.
    kept_.valid = false;
    const Scene& scene = GetScene();
    if (keepDepth_ == 0 || !(kept_.key == key) || kept_.nextInstanceId != Scene::NextInstanceId() ||
        kept_.startQueueSize != scene.StartQueueSize()) {
        return false;
    }
    // The rooms stand, whole and on, as the last roots (where new ones would be added).
    const std::vector<GameObject*>& roots = scene.Roots();
    if (rooms_.empty() || roots.size() < rooms_.size()) {
        return false;
    }
    // With 10 roots and 4 rooms, at starts at 6, and the rooms have to be roots 6 to 9 in chain
    // order. One that is gone, inactive or out of place forces a full build.
    size_t at = roots.size() - rooms_.size();
    for (const Handle<RoomDef>& handle : rooms_) {
        RoomDef* room = handle.Get();
        if (!room || !handle.IsAlive() || !room->gameObject().ActiveInHierarchy() ||
            roots[at++] != &room->gameObject()) {
            return false;
        }
    }
    ++keptBuilds_;
    return true;
}

void WorldControl::SetupScene() {
    const RoomsList* regular = RegularRooms();
    int count = regular ? static_cast<int>(regular->prefabs.size()) : 0;
    // With 5 regular rooms, progress 0 to 4 is Regular and 5 onwards is Random. A world without
    // regular rooms is Random from the start.
    currentSceneType_ =
        CurrentWorldProgressLevel() >= count ? SceneType::Random : SceneType::Regular;
    SetupCurrentScene();
}

void WorldControl::SetupCurrentScene() {
    // Uses the scene type already chosen, so ReviveLevel repeats the same kind of level without
    // deciding again.
    if (currentSceneType_ == SceneType::Random) {
        SetupRandomScene();
    } else {
        SetupRegularScene();
    }
    if (onSceneSetup_.HasListeners()) {
        onSceneSetup_.Invoke(currentSceneType_);
    }
}

void WorldControl::SetupRegularScene() {
    const RoomsList* regular = RegularRooms();
    if (!regular || regular->prefabs.empty()) {
        // Nothing hand-made in this world: its levels come from the catalogue.
        auto it = randomLevels_.find(currentWorld_);
        if (it != randomLevels_.end() && !it->second.empty()) {
            // The two setups cannot call each other without end: this call is made only without
            // regular rooms, and the random setup comes back only when there are some.
            SetupRandomScene();
            return;
        }
        Log::Error("WorldControl: world {} has neither regular rooms nor random levels",
                   WorldTypeName(currentWorld_));
    }
    const BuildKey key{SceneType::Regular, currentWorld_, CurrentWorldProgressLevel(),
                       CurrentGameMode()};
    // On a takeover the rooms and tutorialLevel_ stay as they were. FinishBuild still runs, so
    // spawn point, title and event come out as after a full build.
    if (TakeKeptRooms(key)) {
        FinishBuild("Regular");
        KeepRooms(key);
        return;
    }
    ClearWorld();
    // Read after ClearWorld, so that tearing down the old rooms does not count against the new
    // build.
    const BuildMarks before = ReadMarks();
    AddEmptyRoom();
    tutorialLevel_ = false;
    if (regular && !regular->prefabs.empty()) {
        // Progress beyond the list stays on the last room: with 5 rooms, progress 9 gives index 4.
        // This happens when the random setup falls back to here.
        int index =
            std::min(CurrentWorldProgressLevel(), static_cast<int>(regular->prefabs.size()) - 1);
        if (RoomDef* room = AddRoom(regular->prefabs[static_cast<size_t>(index)])) {
            tutorialLevel_ = room->tutorialLevel;
            AddFinish(*room);
        } else {
            AddFinishRoom();
        }
    } else {
        AddFinishRoom();
    }
    AddEmptyRoom();
    AddEmptyRoom();
    // Has to be compared before FinishBuild, whose "level-built" event would raise the event count
    // and make the build look marked whenever an event log is present.
    const bool unmarked = ReadMarks() == before;
    FinishBuild("Regular");
    if (unmarked) {
        KeepRooms(key);
    }
}

void WorldControl::SetupRandomScene() {
    SetupRandomSceneAt(CurrentWorldProgressLevel());
}

void WorldControl::SetupRandomSceneAt(int level) {
    // Empty when the world has no catalogue or when the line was cleared by CheckCatalogues.
    std::vector<int> indexes = GetRandomLevel(currentWorld_, level);
    const RoomsList* random = RandomRooms();
    if (indexes.empty()) {
        Log::Error("WorldControl: world {} has no random level for progress {}",
                   WorldTypeName(currentWorld_), level);
        const RoomsList* regular = RegularRooms();
        if (regular && !regular->prefabs.empty()) {
            SetupRegularScene();  // the last hand-made room again
            return;
        }
        if (random && !random->prefabs.empty()) {
            // As a last resort the level consists of the first random room alone.
            indexes = {0};
        }
    }
    // Uses the level passed in, which need not be the current progress.
    const BuildKey key{SceneType::Random, currentWorld_, level, CurrentGameMode()};
    if (TakeKeptRooms(key)) {
        FinishBuild("Random");
        KeepRooms(key);
        return;
    }
    ClearWorld();
    const BuildMarks before = ReadMarks();
    AddEmptyRoom();
    RoomDef* last = nullptr;
    for (int index : indexes) {
        if (!random || index < 0 || static_cast<size_t>(index) >= random->prefabs.size()) {
            continue;  // the catalogue check has reported it already
        }
        if (RoomDef* room = AddRoom(random->prefabs[static_cast<size_t>(index)])) {
            last = room;
        }
    }
    // The finish goes into the last room that was really built, so a failed room at the end of the
    // line does not take the finish with it.
    if (last) {
        AddFinish(*last);
    } else {
        AddFinishRoom();
    }
    AddEmptyRoom();
    AddEmptyRoom();
    if (rooms_.size() > 1 && rooms_[1]) {
        // Room 1 is also where FinishBuild puts the spawn point.
        rooms_[1]->DisableFirstCheckpoint();
    }
    tutorialLevel_ = std::any_of(rooms_.begin(), rooms_.end(),
                                 [](const Handle<RoomDef>& r) { return r && r->tutorialLevel; });
    // Compared before FinishBuild for the same reason as in the regular setup.
    const bool unmarked = ReadMarks() == before;
    FinishBuild("Random");
    if (unmarked) {
        KeepRooms(key);
    }
}

// Leaves FinishBuild to the callers, which pass their own mode name. No offer is made here, so
// these levels are built anew each time.
void WorldControl::SetupRoomWithFinish(const std::string& roomTemplate) {
    ClearWorld();
    AddEmptyRoom();
    if (RoomDef* room = AddRoom(roomTemplate)) {
        AddFinish(*room);
    } else {
        AddFinishRoom();
    }
    AddEmptyRoom();
    AddEmptyRoom();
    tutorialLevel_ = std::any_of(rooms_.begin(), rooms_.end(),
                                 [](const Handle<RoomDef>& r) { return r && r->tutorialLevel; });
}

void WorldControl::SetupChallengeLevel(const ChallengeData& data) {
    SetupRoomWithFinish(data.roomPrefab);
}

void WorldControl::SetupBossLevel(const BossLevelData& data) {
    SetupRoomWithFinish(data.roomPrefab);
}

void WorldControl::LoadChallengeLevel(const ChallengeData& data) {
    // Stored because SetupChallengeScene builds the same challenge again on a revive.
    challengeData_ = data;
    SetupChallengeLevel(data);
    FinishBuild("Challenge");
}

void WorldControl::LoadBossLevelData(const BossLevelData& data) {
    SetupBossLevel(data);
    FinishBuild("Boss");
}

void WorldControl::LoadTowerJumpLevel(const TowerJumpData& data) {
    towerJumpData_ = data;
    SetupTowerJumpLevel(data);
}

void WorldControl::SetupTowerJumpLevel(const TowerJumpData& data) {
    ClearWorld();
    // Cleared up front, so a tower that fails to build or lacks the anchor does not leave the
    // finish of the previous one behind.
    towerJumpFinishTr_.Reset();
    RoomDef* room = AddRoom(data.roomPrefab);
    if (room) {
        towerJumpFinishTr_ = room->towerJumpFinish;
        if (room->towerJumpFinish) {
            // The finish line at the finish height, across the whole tower (a bottle arrives
            // there on either side).
            RegisterMissingTemplates();
            if (GameObject* marker = container_->Instantiate(finishPrefab, &room->transform())) {
                marker->transform().SetPosition(room->towerJumpFinish->transform().Position());
                marker->transform().SetLocalScale({kTowerFinishWidthScale, 1, 1});
            }
        }
        if (room->cameraPoint) {
            // Read after AddRoom has placed the room, so this is the final world position. Without
            // the anchor, cameraPoint_ keeps its earlier value.
            cameraPoint_ = room->cameraPoint->transform().Position();
        }
    }
    tutorialLevel_ = room && room->tutorialLevel;
    FinishBuild("TowerJump");
    // Has to follow FinishBuild, because AddTitle may create the title only there.
    if (room && room->towerJumpGameTitleTr && title_) {
        if (auto* title = title_->GetComponent<ILevelTitle>()) {
            title->SetLogoPositionForTowerJump(room->towerJumpGameTitleTr->transform().Position());
        }
    }
}

void WorldControl::SetupChallengeScene() {
    SetupChallengeLevel(challengeData_);
    FinishBuild("Challenge");
    if (onSceneSetup_.HasListeners()) {
        // Building a challenge does not change currentSceneType_, so listeners get the type chosen
        // last.
        onSceneSetup_.Invoke(currentSceneType_);
    }
    if (auto* analytics = container_ ? container_->TryResolve<IDataAnalytics>() : nullptr) {
        analytics->LogEvent("rewarded_revive_challenge", {});
    }
}

void WorldControl::SetupEndlessScene() {
    ClearWorld();
    AddEmptyRoom();
    const RoomsList* random = RandomRooms();
    std::vector<int> spawnable;
    if (random) {
        for (size_t i = 0; i < random->prefabs.size(); ++i) {
            // The flag is read from the template, so candidates are found without building rooms.
            // Ensure comes first so that Find has something to return.
            if (library_->Ensure(*container_, random->prefabs[i])) {
                const RoomTemplate* t = library_->Find(random->prefabs[i]);
                if (t && t->canBeSpawnRoom) {
                    spawnable.push_back(static_cast<int>(i));
                }
            }
        }
    }
    int n = random ? static_cast<int>(random->prefabs.size()) : 0;
    if (n > 0 && spawnable.empty()) {
        Log::Error(
            "WorldControl: world {} has no random room marked 'canBeSpawnRoom'; any "
            "random room starts the run",
            WorldTypeName(currentWorld_));
    }
    Random* shared = container_ ? container_->TryResolve<Random>() : nullptr;
    Random fallback;
    Random& rng = shared ? *shared : fallback;
    // The leading empty room counts as one of the starting rooms: a startEndlessRooms of 5 means 4
    // draws. With no random rooms n is 0 and nothing is drawn.
    for (int k = 0; n > 0 && k < startEndlessRooms - 1; ++k) {
        int i = rng.Range(0, n);
        // Redraw until the room may start a run (bounded: only when such a room exists).
        while (!spawnable.empty() &&
               std::find(spawnable.begin(), spawnable.end(), i) == spawnable.end()) {
            i = rng.Range(0, n);
        }
        AddRoom(random->prefabs[static_cast<size_t>(i)]);
    }
    tutorialLevel_ = false;
    FinishBuild("Endless");
}

void WorldControl::EndlessTrigger() {
    const RoomsList* random = RandomRooms();
    // Tested before anything changes, so without random rooms the run keeps the rooms it has.
    if (!random || random->prefabs.empty()) {
        Log::Error("WorldControl: world {} has no random rooms to extend the run",
                   WorldTypeName(currentWorld_));
        return;
    }
    // The chain is changed here without ClearWorld, so the offer has to be dropped explicitly.
    DropKeptRooms();
    // Makes room before adding: with a maximum of 6 and 6 rooms standing, the oldest goes and the
    // count returns to 6.
    if (static_cast<int>(rooms_.size()) >= maxEndlessRooms) {
        if (rooms_.front()) {
            DestroyRoom(*rooms_.front());
        }
        rooms_.erase(rooms_.begin());
    }
    Random* shared = container_ ? container_->TryResolve<Random>() : nullptr;
    Random fallback;
    Random& rng = shared ? *shared : fallback;
    // Unlike the start of the run, any random room may follow, whether or not it is marked
    // canBeSpawnRoom.
    int i = rng.Range(0, static_cast<int>(random->prefabs.size()));
    AddRoom(random->prefabs[static_cast<size_t>(i)]);
}

void WorldControl::ReviveLevel() {
    // Forces a full build, so the player is not put back into rooms that have already been played
    // in.
    DropKeptRooms();
    IWorldGameState* state = GameState();
    if (state && state->CurrentChallengeType() != ChallengeType::None) {
        SetupChallengeScene();
    } else {
        SetupCurrentScene();
    }
}

void WorldControl::ResumeChairs() {
    // The rooms are about to change in place and would no longer equal a fresh build.
    DropKeptRooms();
    for (auto& room : rooms_) {
        if (room) {
            room->ResumeChairs();
        }
    }
}

// --- lookups --------------------------------------------------------------------------------

const RoomsList* WorldControl::RegularRooms() const {
    // The result points into worldsSettings_, so it must not be held across SetWorldsSettings.
    const WorldData* row = worldsSettings_.Find(currentWorld_);
    return row ? &row->regularRooms : nullptr;
}

const RoomsList* WorldControl::RandomRooms() const {
    const WorldData* row = worldsSettings_.Find(currentWorld_);
    return row ? &row->randomRooms : nullptr;
}

std::string WorldControl::EmptyRoomPrefab() const {
    const WorldData* row = worldsSettings_.Find(currentWorld_);
    // For a world without a row the name is empty, which CreateRoomObject logs and skips.
    return row ? row->emptyRoom : std::string();
}

std::string WorldControl::FinishRoomPrefab() const {
    const WorldData* row = worldsSettings_.Find(currentWorld_);
    return row ? row->finishRoom : std::string();
}

const LevelWorldElement* WorldControl::GetLevelWorldElementByLevelIndex(int levelIndex) const {
    return worldsSettings_.GetLevelWorldElementByLevelIndex(levelIndex);
}

WorldType WorldControl::GetWorldTypeByLevelIndex(int levelIndex) const {
    return worldsSettings_.GetWorldTypeByLevelIndex(levelIndex);
}

int WorldControl::LevelsUntilNextWorld(int totalProgress) const {
    // Combines the caller's total with the current world's own progress, so the answer also
    // depends on which world is selected.
    return worldsSettings_.LevelsUntilNextWorld(totalProgress, CurrentWorldProgressLevel());
}

const LevelWorldElement* WorldControl::NextWorld(int totalProgress) const {
    return worldsSettings_.NextWorld(totalProgress);
}

std::string WorldControl::GetStartLocationTaskID(WorldType world) const {
    return worldsSettings_.GetStartLocationTaskID(world);
}

std::string WorldControl::GetCompleteLocationTaskID(WorldType world) const {
    return worldsSettings_.GetCompleteLocationTaskID(world);
}

std::string WorldControl::GetNextWorldLabelText() const {
    return worldsSettings_.GetNextWorldLabelText(TotalProgress());
}

std::vector<int> WorldControl::GetRandomLevel(WorldType world, int level) const {
    auto it = randomLevels_.find(world);
    if (it == randomLevels_.end()) {
        return {};
    }
    int k = RandomLevelsData::GetActualRandomLevel(static_cast<int>(it->second.size()), level);
    // Returned as a copy, so SetupRandomSceneAt can replace its list without touching the
    // catalogue.
    return k < 0 ? std::vector<int>{} : it->second[static_cast<size_t>(k)].roomsIndexes;
}

int WorldControl::GetRegularLevel(int level) const {
    const RoomsList* regular = RegularRooms();
    int n = regular ? static_cast<int>(regular->prefabs.size()) : 0;
    // Has to be tested first: with no rooms the remainder below would divide by zero and clamp
    // would get an upper bound under its lower one.
    if (n == 0) {
        return 0;
    }
    if (level >= n) {
        // Levels past the end start over: with 5 rooms, level 7 gives 2. A negative level ends up
        // as 0 through the clamp.
        level %= n;
    }
    return std::clamp(level, 0, n - 1);
}

}  // namespace bh
