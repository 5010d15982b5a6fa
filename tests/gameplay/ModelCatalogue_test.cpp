// The model catalogue: its reader, the lookup by world, name and proportion, and the game's
// own catalogue against the rooms: every piece of every room gets a model that loads cleanly.
#include "gameplay/ModelCatalogue.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "platform/log_capture.h"
#include "platform/resources.h"
#include "platform/test_dirs.h"

namespace bh {
namespace {

TEST(ModelCatalogueTest, ReadsPiecesAndReportsBadEntriesKeepingTheRest) {
    const auto j = nlohmann::json::parse(R"({"pieces": {
        "sofa": ["sofa_a", "sofa_b"],
        "lamp": "lamp_a",
        "shelf": [],
        "park/bench": ["../secret", "bench_a", 3, "sub/dir"]
    }})");
    std::vector<std::string> errors;
    const auto pieces = ModelCatalogue::Parse(j, "models/catalogue.json", errors);
    EXPECT_EQ(pieces.at("sofa"), (std::vector<std::string>{"sofa_a", "sofa_b"}));
    EXPECT_EQ(pieces.at("park/bench"), std::vector<std::string>{"bench_a"});
    EXPECT_FALSE(pieces.count("lamp"));
    EXPECT_FALSE(pieces.count("shelf"));
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0],
              "models/catalogue.json: field 'pieces.lamp' must be a list of model names");
    EXPECT_EQ(errors[1],
              "models/catalogue.json: field 'pieces.park/bench[0]' must be the name of a model "
              "file in models/");

    errors.clear();
    EXPECT_TRUE(ModelCatalogue::Parse(nlohmann::json::array(), "c.json", errors).empty());
    EXPECT_EQ(errors, std::vector<std::string>{"c.json: field 'pieces' must be an object of "
                                               "piece names"});
}

TEST(ModelCatalogueTest, ProportionsOfPieces) {
    EXPECT_EQ(ModelCatalogue::ProportionOf({1.26f, 0.15f, 1.2f}), "@thin");
    EXPECT_EQ(ModelCatalogue::ProportionOf({1.26f, 3.6f, 1.6f}), "@tall");
    EXPECT_EQ(ModelCatalogue::ProportionOf({1.68f, 0.9f, 1.6f}), "");
    EXPECT_EQ(ModelCatalogue::ProportionOf({0.6f, 0.8f, 0.6f}), "");
}

// The catalogue of an assets root is kept for the process, so it must not read through the
// Resources that happened to ask for it first: that one may be gone when the next caller (with
// its own Resources of the same root) loads a model. The sanitizer build catches a dangling read.
TEST(ModelCatalogueTest, ACatalogueOutlivesTheResourcesThatFirstAskedForIt) {
    namespace fs = std::filesystem;
    test::ScopedTempDir dir;
    fs::create_directories(dir.Path() / "models");
    std::ofstream(dir.Path() / "models" / "catalogue.json") << R"({"pieces": {"*": ["a", "b"]}})";
    const fs::path model = fs::path(Resources::DefaultRoot()) / "models" / "table_oak";
    for (const char* name : {"a", "b"}) {
        fs::copy_file(model.string() + ".obj",
                      dir.Path() / "models" / (std::string(name) + ".obj"));
        fs::copy_file(model.string() + ".mtl",
                      dir.Path() / "models" / (std::string(name) + ".mtl"));
    }
    test::LogCapture logs;
    ModelCatalogue* first = nullptr;
    {
        auto resources = std::make_unique<Resources>(dir.Str());
        first = &ModelCatalogue::For(*resources);
        EXPECT_TRUE(first->ModelFor("house", "sofa", "", 0));
    }
    Resources again(dir.Str());
    ModelCatalogue& second = ModelCatalogue::For(again);
    EXPECT_EQ(&second, first);
    EXPECT_TRUE(second.ModelFor("house", "sofa", "", 1));
    EXPECT_EQ(logs.Messages(LogLevel::Error), std::vector<std::string>{});
}

// The game's catalogue over the game's rooms.
class GameCatalogueTest : public ::testing::Test {
  protected:
    Resources resources{Resources::DefaultRoot()};
    ModelCatalogue catalogue{resources};
};

TEST_F(GameCatalogueTest, LooksUpByWorldThenNameThenProportionThenFallback) {
    EXPECT_EQ(catalogue.Variants("park", "bench")->front(), "park_bench_green");
    EXPECT_EQ(catalogue.Variants("house", "bench")->front(), "bench_pine");
    EXPECT_EQ(catalogue.Variants("nyc", "fire_escape", "@tall")->front(), "fire_escape");
    EXPECT_EQ(catalogue.Variants("nyc", "fire_escape", "@thin")->front(), "grate_metal");
    // Unlisted pieces take their world's fallback, else the common one.
    EXPECT_EQ(catalogue.Variants("house", "no_such_piece", "@thin"),
              catalogue.Variants("house", "another", "@thin"));
    EXPECT_EQ(catalogue.Variants("park", "no_such_piece")->front(), "planter_wood");
    EXPECT_EQ(catalogue.Variants("house", "no_such_piece")->front(), "cabinet_oak");
    // The same piece and seed always give the same variant.
    EXPECT_EQ(catalogue.ModelFor("house", "sofa", "", 7),
              catalogue.ModelFor("house", "sofa", "", 7));
    EXPECT_NE(catalogue.ModelFor("house", "sofa", "", 0),
              catalogue.ModelFor("house", "sofa", "", 1));
}

TEST_F(GameCatalogueTest, PropsTakeOnlyTheModelsListedForTheirKind) {
    // A listed kind gets one of its variants, the same for the same seed.
    const auto lamp = catalogue.PropModelFor("house", "roomLamp", 3);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp, catalogue.PropModelFor("house", "roomLamp", 3));
    EXPECT_NE(catalogue.PropModelFor("house", "roomLamp", 0),
              catalogue.PropModelFor("house", "roomLamp", 1));
    EXPECT_TRUE(catalogue.PropModelFor("park", "parkMushroom.stem", 0));
    // An unlisted kind keeps its own shapes: the pieces' fallbacks ("*") never dress a prop.
    ASSERT_TRUE(catalogue.Variants("house", "roomLamp"));
    EXPECT_FALSE(catalogue.PropModelFor("house", "noSuchProp", 0));
    EXPECT_FALSE(catalogue.PropModelFor("nyc", "", 0));
}

TEST_F(GameCatalogueTest, EveryPieceOfEveryRoomHasItsOwnModelAndEveryModelLoads) {
    test::LogCapture logs;
    ModelCatalogue fresh(resources);
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(resources.Root() + "/rooms")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string folder = entry.path().parent_path().filename().string();
        const auto room = resources.LoadJson(
            fs::relative(entry.path(), resources.Root()).replace_extension().string());
        ASSERT_TRUE(room) << entry.path();
        for (const auto& c : room->value("colliders", nlohmann::json::array())) {
            const std::string name = c.value("name", "");
            if (name == "floor" || folder == "tower" || folder == "boss" ||
                folder == "challenges") {
                continue;  // tower boards and the shared pieces take the fallbacks
            }
            const auto* variants = catalogue.Variants(folder, name);
            ASSERT_TRUE(variants) << folder << "/" << name;
            EXPECT_NE(variants, catalogue.Variants(folder, "~unlisted~"))
                << folder << "/" << name << " has no model of its own";
        }
    }
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(resources.Root() + "/models")) {
        if (entry.path().extension() == ".obj") {
            files.insert(entry.path().stem().string());
            EXPECT_TRUE(fresh.Model(entry.path().stem().string())) << entry.path();
        }
    }
    std::vector<std::string> errors;
    const auto pieces = ModelCatalogue::Parse(*resources.LoadJson("models/catalogue"),
                                              "models/catalogue.json", errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
    for (const auto& [piece, variants] : pieces) {
        for (const auto& v : variants) {
            EXPECT_TRUE(files.count(v)) << piece << " lists the missing model " << v;
        }
    }
    EXPECT_EQ(logs.Messages(LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(logs.Messages(LogLevel::Warning), std::vector<std::string>{});
}

}  // namespace
}  // namespace bh
