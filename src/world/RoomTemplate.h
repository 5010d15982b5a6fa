// Room templates as content: the JSON room format, its reader and the builder that turns a
// template into a hierarchy under a RoomDef.
//
// Format (assets/rooms/<name>.json; the template name is <name>, e.g. "house/house_03"):
//   {
//     "tutorialLevel": false, "canBeSpawnRoom": true, "canBeLastRoom": false,   (optional)
//     "anchors": { "startPoint": [x,y,z], "endPoint": [...], "spawnPoint": [...],   (required)
//                  "cameraPoint", "finishPos", "towerJumpFinish", "towerJumpGameTitleTr" },
//     "colliders": [ { "name": "table", "shape": "box", "position": [x,y,z],
//                      "size": [w,h,d], "rotationZ": 0, "layer": "Default" },
//                    { "shape": "cylinder", "position": [...], "radius": r, "height": h } ],
//     "objects":   [ { "kind": "checkpointTrigger", "position": [...], "size": [...] },
//                    { "kind": "endlessModeTrigger", "position": [...], "size": [...] },
//                    { "kind": "checkpointMarker" },
//                    { "kind": "<later kinds>", ...their parameters } ]
//   }
// Positions are local to the room's root. Furniture is boxes or cylinders (axis y) on layer
// "Default"; the floor is on "Ground". Each collider is a child object of the room root.
//
// Rules: ParseRoom never throws; a bad file gives nullopt and errors that name the file and the
// field ("room 'house_03.json': field 'colliders[2].size' must be three positive numbers within
// +-1000"). Every number goes through the shared readers below.
// Object kinds the registry does not know are skipped with a warning. BuildRoom only creates
// objects and components; it must run under the inactive parent a container template receives,
// so every component is injected before any creation callback.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace bh {

class Container;
class GameObject;
class Transform;
class RoomDef;

struct RoomColliderDef {
    enum class Shape { Box, Cylinder };
    std::string name;
    Shape shape = Shape::Box;
    Vector3 position{};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // cylinder
    float height = 1.0f;    // cylinder
    float rotationZ = 0;    // degrees
    int layer = 0;          // Layers::Default
};

struct RoomObjectDef {
    std::string kind;
    nlohmann::json params;   // the whole object entry, kind included
    std::string field = {};  // where the entry stands in its file ("objects[3]")
};

struct RoomTemplate {
    std::string name;  // template name
    bool tutorialLevel = false;
    bool canBeSpawnRoom = false;
    bool canBeLastRoom = false;
    Vector3 startPoint{};
    Vector3 endPoint{};
    Vector3 spawnPoint{};
    std::optional<Vector3> cameraPoint, finishPos, towerJumpFinish, towerJumpGameTitleTr;
    std::vector<RoomColliderDef> colliders;
    std::vector<RoomObjectDef> objects;
};

// The shared readers of room values, for the room reader and every room object kind's checker:
// a number must be finite and within +-kMaxRoomValue (room units or degrees; rooms are a few tens
// of units wide), so it is finite as a float too; a positive one must be above 0. A value outside
// is an error "field '<path>' must be ... within +-1000" (the caller adds the room's file).
inline constexpr double kMaxRoomValue = 1000;
inline constexpr const char* kMaxRoomValueText = "+-1000";
bool IsRoomNumber(const nlohmann::json& v, bool positive = false);
std::optional<Vector3> ReadRoomVec3(const nlohmann::json& v, const std::string& path, bool positive,
                                    std::vector<std::string>& errors);
std::optional<float> ReadRoomNumber(const nlohmann::json& v, const std::string& path, bool positive,
                                    std::vector<std::string>& errors);

// Builders of room objects by kind. Every registry knows every kind of the game: its constructor
// runs RegisterRoomObjectKinds (world/objects/RoomObjectKinds.cpp), where each family of room
// objects adds its kinds; tests may register more.
class RoomObjectRegistry {
  public:
    // Builds the object under the room's root; errors name the field (reported by the reader).
    using Builder = std::function<void(Container&, RoomDef& room, GameObject& roomRoot,
                                       const nlohmann::json& params)>;
    // Checks the parameters at read time; adds errors for bad ones (may be empty).
    using Checker = std::function<void(const nlohmann::json& params, const std::string& field,
                                       std::vector<std::string>& errors)>;

    // Checks the room's objects together (pairs that must match); errors name the field.
    using RoomChecker = std::function<void(const std::vector<RoomObjectDef>& objects,
                                           std::vector<std::string>& errors)>;

    RoomObjectRegistry();
    void Register(std::string kind, Builder build, Checker check = {});
    void RegisterRoomCheck(RoomChecker check) { roomChecks_.push_back(std::move(check)); }
    const std::vector<RoomChecker>& RoomChecks() const { return roomChecks_; }
    bool Knows(std::string_view kind) const;
    const Builder* Find(std::string_view kind) const;
    const Checker* FindChecker(std::string_view kind) const;

  private:
    struct Entry {
        Builder build;
        Checker check;
    };
    std::map<std::string, Entry, std::less<>> kinds_;
    std::vector<RoomChecker> roomChecks_;
};

// Registers the game's room-object kinds (defined with the room objects in world/objects).
void RegisterRoomObjectKinds(RoomObjectRegistry& registry);

// Reads a room. fileLabel names the file in errors ("house_03.json"); name is the template name.
std::optional<RoomTemplate> ParseRoom(const nlohmann::json& j, const std::string& name,
                                      const std::string& fileLabel,
                                      const RoomObjectRegistry& registry,
                                      std::vector<std::string>& errors);

// Builds the room's hierarchy under parent and returns its root (which holds the RoomDef).
GameObject& BuildRoom(Container& container, Transform* parent, const RoomTemplate& room,
                      const RoomObjectRegistry& registry);

}  // namespace bh
