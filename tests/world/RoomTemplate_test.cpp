// The room file reader (every error names the file and the field) and the room builder.
#include "world/RoomTemplate.h"

#include <gtest/gtest.h>

#include "platform/container.h"
#include "platform/log_capture.h"
#include "platform/physics.h"
#include "platform/probe.h"
#include "world/RoomDef.h"

namespace bh {
namespace {

// The tests push this one JSON room through ParseRoom, which gives either a room or a list of
// errors, and then through BuildRoom, which turns the parsed room into scene objects. Each test
// parses the text afresh, so an edit made for one case cannot leak into the next. The failure
// cases edit the parsed JSON by list position, such as colliders[2] for the stool or objects[1]
// for the endless trigger. Reordering or removing entries here therefore changes which field those
// cases break and which messages they expect.
const char* kGoodRoom = R"({
  "tutorialLevel": true,
  "canBeSpawnRoom": true,
  "anchors": {"startPoint": [0, 0, 0], "endPoint": [10, 0.5, 0], "spawnPoint": [1.5, 0.8, 0],
              "finishPos": [9, 1, 0]},
  "colliders": [
    {"name": "floor", "position": [5, -0.5, 0], "size": [10, 1, 3], "layer": "Ground"},
    {"name": "table", "shape": "box", "position": [2, 0.4, 0], "size": [2, 0.8, 1.5]},
    {"name": "stool", "shape": "cylinder", "position": [6, 0.5, 0], "radius": 0.4, "height": 1},
    {"name": "ramp", "position": [8, 0.2, 0], "size": [1, 0.1, 1], "rotationZ": 10}
  ],
  "objects": [
    {"kind": "checkpointTrigger", "position": [3, 1, 0], "size": [0.5, 3, 3]},
    {"kind": "endlessModeTrigger", "position": [7, 1, 0], "size": [0.5, 3, 3]},
    {"kind": "laserBeam", "speed": 3}
  ]
})";

TEST(RoomTemplateTest, ReadsAGoodRoomAndIgnoresUnknownKindsWithAWarning) {
    test::LogCapture logs;
    RoomObjectRegistry registry;
    std::vector<std::string> errors;
    auto room = ParseRoom(nlohmann::json::parse(kGoodRoom), "house/good", "house/good.json",
                          registry, errors);
    ASSERT_TRUE(room) << ::testing::PrintToString(errors);
    EXPECT_TRUE(room->tutorialLevel);
    EXPECT_TRUE(room->canBeSpawnRoom);
    // The JSON has no canBeLastRoom member, so this checks that a missing flag reads as false
    // without an error.
    EXPECT_FALSE(room->canBeLastRoom);
    EXPECT_FLOAT_EQ(room->endPoint.x, 10);
    ASSERT_TRUE(room->finishPos);
    // cameraPoint is also left out, which shows that this anchor is optional and stays empty,
    // unlike startPoint, whose absence is an error in the table below.
    EXPECT_FALSE(room->cameraPoint);
    ASSERT_EQ(room->colliders.size(), 4u);
    EXPECT_EQ(room->colliders[0].layer, Layers::Ground);
    // The table names no layer and falls back to Default; a layer name that is present but unknown
    // is rejected instead.
    EXPECT_EQ(room->colliders[1].layer, Layers::Default);
    EXPECT_EQ(room->colliders[2].shape, RoomColliderDef::Shape::Cylinder);
    EXPECT_FLOAT_EQ(room->colliders[3].rotationZ, 10);
    // Two of the three entries survive. The registry is used just as constructed, so it must know
    // both trigger kinds without any set-up by the caller.
    EXPECT_EQ(room->objects.size(), 2u);
    // The index in the warning is the entry's place in the file's list, not its place among the
    // entries that were kept.
    EXPECT_TRUE(logs.Has(LogLevel::Warning, {"house/good.json", "objects[2]", "laserBeam"}));
}

TEST(RoomTemplateTest, BadFieldsAreRejectedWithTheFileAndTheField) {
    // Each case makes a single edit to the good room, so the one error that comes back can only
    // stem from that edit.
    struct Case {
        const char* pointer;  // JSON pointer of the member to replace (or remove with null)
        const char* value;    // replacement JSON text, or nullptr to remove the member
        const char* message;
    };
    // The messages are compared as prefixes. Those ending in "within" or "must name" stop before
    // the limit or the list of kinds, so these can change without touching the table.
    const Case cases[] = {
        {"/colliders/2/radius", "-1",
         "room 'house_03.json': field 'colliders[2].radius' must be a positive number"},
        {"/colliders/1/size", "[1, 0, 1]",
         "room 'house_03.json': field 'colliders[1].size' must be three positive numbers"},
        {"/colliders/1/size", "[1, 2]",
         "room 'house_03.json': field 'colliders[1].size' must be three positive numbers"},
        {"/colliders/1/size", nullptr,
         "room 'house_03.json': field 'colliders[1].size' is missing"},
        {"/colliders/0/position", "\"here\"",
         "room 'house_03.json': field 'colliders[0].position' must be three numbers"},
        {"/colliders/0/layer", "\"Floor\"",
         "room 'house_03.json': field 'colliders[0].layer' must be a layer name"},
        {"/colliders/1/shape", "\"cone\"",
         "room 'house_03.json': field 'colliders[1].shape' must be \"box\" or \"cylinder\""},
        {"/colliders/3/rotationZ", "\"ten\"",
         "room 'house_03.json': field 'colliders[3].rotationZ' must be a number"},
        {"/colliders/0", "7", "room 'house_03.json': field 'colliders[0]' must be an object"},
        {"/colliders", "{}", "room 'house_03.json': field 'colliders' must be a list"},
        {"/anchors/startPoint", nullptr,
         "room 'house_03.json': field 'anchors.startPoint' is missing"},
        {"/anchors/spawnPoint", "[0, 1, null]",
         "room 'house_03.json': field 'anchors.spawnPoint' must be three numbers"},
        {"/anchors/finishPos", "true",
         "room 'house_03.json': field 'anchors.finishPos' must be three numbers"},
        {"/anchors/exitPoint", "[0, 0, 0]",
         "room 'house_03.json': field 'anchors.exitPoint' is not an anchor of a room"},
        {"/anchors", nullptr, "room 'house_03.json': field 'anchors' is missing"},
        {"/tutorialLevel", "1",
         "room 'house_03.json': field 'tutorialLevel' must be true or false"},
        {"/objects/0/size", "[0, 1, 1]",
         "room 'house_03.json': field 'objects[0].size' must be three positive numbers"},
        {"/objects/1/position", nullptr,
         "room 'house_03.json': field 'objects[1].position' is missing"},
        {"/objects/1/kind", "5", "room 'house_03.json': field 'objects[1].kind' must name"},
        {"", "[]", "room 'house_03.json': must be a JSON object"},
        // Numbers that are finite doubles but no float, or far outside any room.
        {"/colliders/0/position", "[1e308, 0, 0]",
         "room 'house_03.json': field 'colliders[0].position' must be three numbers within"},
        {"/colliders/2/radius", "1e39",
         "room 'house_03.json': field 'colliders[2].radius' must be a positive number within"},
        {"/anchors/endPoint", "[2000, 0.5, 0]",
         "room 'house_03.json': field 'anchors.endPoint' must be three numbers within"},
        {"/colliders/3/rotationZ", "-1e20",
         "room 'house_03.json': field 'colliders[3].rotationZ' must be a number within"},
        {"/objects/0/position", "[3, 1e300, 0]",
         "room 'house_03.json': field 'objects[0].position' must be three numbers within"},
    };
    RoomObjectRegistry registry;
    for (const Case& c : cases) {
        nlohmann::json j = nlohmann::json::parse(kGoodRoom);
        // An empty pointer addresses the whole document, which is how the "[]" case replaces the
        // root object itself.
        nlohmann::json::json_pointer ptr(c.pointer);
        if (c.value) {
            // Indexing by pointer creates a member that is not there yet. The exitPoint case
            // relies on this: it adds an anchor instead of replacing one.
            j[ptr] = nlohmann::json::parse(c.value);
        } else {
            // Removal erases a key from the parent object, so a null value in the table must point
            // at an object member; a list element could not be erased by its string key.
            j[ptr.parent_pointer()].erase(ptr.back());
        }
        std::vector<std::string> errors;
        test::LogCapture logs;
        auto room = ParseRoom(j, "house/house_03", "house_03.json", registry, errors);
        EXPECT_FALSE(room) << c.pointer;
        // Exactly one error is required, so a bad field may not set off follow-up complaints. With
        // "anchors" gone, for example, the reader reports that member alone and not each anchor
        // inside it. The assertion also guards the errors[0] access below.
        ASSERT_EQ(errors.size(), 1u) << c.pointer << ": " << ::testing::PrintToString(errors);
        // rfind with start position 0 can match only at the beginning, which makes this a "starts
        // with" test.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
}

TEST(RoomTemplateTest, ReportsEveryBadFieldInOnePass) {
    nlohmann::json j = nlohmann::json::parse(kGoodRoom);
    // The three faults sit in different sections and differ in kind: a wrong type, a zero where a
    // positive number is needed, and a null that is present but unusable. A reader that stopped at
    // its first error would report one instead of three.
    j["colliders"][0]["size"] = "big";
    j["colliders"][2]["height"] = 0;
    j["anchors"]["endPoint"] = nullptr;
    std::vector<std::string> errors;
    test::LogCapture logs;
    RoomObjectRegistry registry;
    EXPECT_FALSE(ParseRoom(j, "r", "r.json", registry, errors));
    EXPECT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
}

TEST(RoomTemplateTest, BuildsAnchorsCollidersAndTriggersUnderARoomDef) {
    test::SceneHarness h;
    Container container(h.scene);
    h.scene.SetContainer(&container);
    RoomObjectRegistry registry;
    std::vector<std::string> errors;
    test::LogCapture logs;
    auto room =
        ParseRoom(nlohmann::json::parse(kGoodRoom), "house/good", "good.json", registry, errors);
    // The build callback dereferences the room, so the test has to stop here if parsing failed.
    ASSERT_TRUE(room);
    GameObject& root =
        container.InstantiateWith([&](Container& c, Transform* parent) -> GameObject& {
            return BuildRoom(c, parent, *room, registry);
        });
    // The object takes the last part of the template name, "good" from "house/good", while
    // templateName keeps the full path.
    EXPECT_EQ(root.Name(), "good");
    RoomDef* def = root.GetComponent<RoomDef>();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->templateName, "house/good");
    EXPECT_TRUE(def->tutorialLevel);
    ASSERT_TRUE(def->finishPos);
    EXPECT_FALSE(def->towerJumpFinish);

    // The start anchor is at the room's origin, so placing it at (20, 1, 0) shifts all anchors by
    // that amount: spawn x is 20 + 1.5 = 21.5, end x is 20 + 10 = 30 and end y is 1 + 0.5 = 1.5.
    def->PlaceOnPosition({20, 1, 0});
    EXPECT_NEAR(def->SpawnPointPos().x, 21.5f, 1e-5);
    EXPECT_NEAR(def->EndPointPos().x, 30.0f, 1e-5);
    EXPECT_NEAR(def->EndPointPos().y, 1.5f, 1e-5);

    GameObject* floor =
        root.transform().Find("floor") ? &root.transform().Find("floor")->gameObject() : nullptr;
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->Layer(), Layers::Ground);
    auto* box = floor->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->Size().x, 10);
    auto* stool = root.transform().Find("stool")->gameObject().GetComponent<CylinderCollider>();
    ASSERT_NE(stool, nullptr);
    EXPECT_FLOAT_EQ(stool->Radius(), 0.4f);

    ASSERT_TRUE(def->checkpointTrigger);
    EXPECT_TRUE(def->checkpointTrigger->GetComponent<BoxCollider>()->IsTrigger());
    // The trigger records the room's spawn point unless it names its own.
    Transform* sp = def->checkpointTrigger->transform().Find("Spawnpoint");
    ASSERT_NE(sp, nullptr);
    // This is compared after the move, so it also shows that the trigger's spawn point travels
    // with the room.
    EXPECT_NEAR(sp->Position().x, def->SpawnPointPos().x, 1e-5);
    ASSERT_TRUE(def->endlessModeTrigger);
    def->DisableEndlessTrigger();
    def->DisableFirstCheckpoint();
    // The triggers are switched off and not destroyed: both handles must still lead to an object
    // that can be asked for its state.
    EXPECT_FALSE(def->endlessModeTrigger->ActiveSelf());
    EXPECT_FALSE(def->checkpointTrigger->ActiveSelf());
}

}  // namespace
}  // namespace bh
