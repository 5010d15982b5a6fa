// The save record end to end: what a headless run leaves in the data directory.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>

#include "e2e/run_binary.h"
#include "platform/data_folder_lock.h"

namespace bh::test {
namespace {

const char* kKey = "GameDataService.GameDataDto_save_v001";

nlohmann::json ReadRecord(const std::string& dir, const std::string& key) {
    auto prefs = nlohmann::json::parse(ReadFile(dir + "/prefs.json"));
    return nlohmann::json::parse(prefs["strings"][key].get<std::string>());
}

TEST(SaveRunTest, AFreshDataDirectoryGetsTheRecordAtQuitInMemberOrder) {
    std::string dir = TempDir();
    auto r = RunBottlehop("--headless --frames 30 --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto prefs = nlohmann::ordered_json::parse(ReadFile(dir + "/prefs.json"));
    std::string text = prefs["strings"][kKey].get<std::string>();
    auto record = nlohmann::ordered_json::parse(text);
    std::vector<std::string> names;
    for (auto it = record.begin(); it != record.end(); ++it) {
        names.push_back(it.key());
    }
    ASSERT_EQ(names.size(), 118u);
    EXPECT_EQ(names.front(), "CombinedAB");
    EXPECT_EQ(names[4], "Gems");
    EXPECT_EQ(names.back(), "HEA");
    EXPECT_EQ(text.find(' '), std::string::npos);  // one line, no spaces between tokens
    EXPECT_EQ(record["CurrentProgress"].size(), 5u);
}

TEST(SaveRunTest, TheOlderRecordIsReadAndTheNewKeyHoldsItsProgressAfterTheFirstSave) {
    std::string dir = TempDir();
    nlohmann::json older = {{"gems", 55},
                            {"CurrentProgress", {{"House", 3}, {"Park", 1}}},
                            {"vibroIsOn", false},
                            {"TryCount", 9}};
    nlohmann::json prefs = {{"strings", {{"GameData_save_v001", older.dump()}}},
                            {"ints", nlohmann::json::object()},
                            {"floats", nlohmann::json::object()}};
    std::ofstream(dir + "/prefs.json") << prefs.dump();

    auto r = RunBottlehop("--headless --frames 30 --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto record = ReadRecord(dir, kKey);
    EXPECT_EQ(record["Gems"], 55);
    EXPECT_EQ(record["CurrentProgress"]["House"], 3);
    EXPECT_EQ(record["CurrentProgress"]["Park"], 1);
    EXPECT_EQ(record["VibroIsOn"], false);
    EXPECT_FALSE(record.contains("TryCount"));

    // A second run reads the new key and keeps the progress.
    r = RunBottlehop("--headless --frames 30 --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadRecord(dir, kKey)["Gems"], 55);
}

// The record's key also stored as a number (a hand edit): the record is read, the conflict is
// reported, and the progress survives the run.
TEST(SaveRunTest, ARecordKeyAlsoStoredAsANumberKeepsTheRecord) {
    std::string dir = TempDir();
    nlohmann::json record = {{"Gems", 321}, {"CurrentProgress", {{"House", 4}}}};
    nlohmann::json prefs = {{"strings", {{kKey, record.dump()}}},
                            {"ints", {{kKey, 5}}},
                            {"floats", nlohmann::json::object()}};
    std::ofstream(dir + "/prefs.json") << prefs.dump();
    auto r = RunBottlehop("--headless --frames 30 --events - --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(R"(is stored under "strings" and "ints")"), std::string::npos)
        << r.output;
    auto saved = ReadRecord(dir, kKey);
    EXPECT_EQ(saved["Gems"], 321);
    EXPECT_EQ(saved["CurrentProgress"]["House"], 4);
}

// Stored counters at the edge of the int range: the game starts, shows its menu and plays with
// them brought into range (and reported), and nothing overflows on the way.
TEST(SaveRunTest, CountersAtTheIntLimitAreBroughtIntoRange) {
    std::string dir = TempDir();
    nlohmann::json record = {{"Gems", 2147483647},
                             {"GamesPlayed", 2147483647},
                             {"CurrentProgress", {{"House", 2147483647}, {"Park", 2147483647}}}};
    nlohmann::json prefs = {{"strings", {{kKey, record.dump()}}},
                            {"ints", nlohmann::json::object()},
                            {"floats", nlohmann::json::object()}};
    std::ofstream(dir + "/prefs.json") << prefs.dump();
    auto r = RunBottlehop("--headless --autoplay --seconds 20 --seed 3 --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Saved progress 2147483647 of world House is outside 0..100000000"),
              std::string::npos)
        << r.output;
    auto saved = ReadRecord(dir, kKey);
    // A full balance stays full, less the skins the bot bought in the shop.
    EXPECT_LE(saved["Gems"].get<int64_t>(), 2147483647);
    EXPECT_GT(saved["Gems"].get<int64_t>(), 2147483647 - 100000);
    EXPECT_EQ(saved["GamesPlayed"], 2147483647);
    EXPECT_LE(saved["CurrentProgress"]["House"].get<int>(), 100000001);
    EXPECT_EQ(saved["CurrentProgress"]["Park"], 100000000);
}

// A quit in the very frame a level is won (before the game-over window's delay) keeps both the
// level and its gems.
TEST(SaveRunTest, QuittingInTheFinishFrameKeepsTheLevelsGems) {
    std::string dir = TempDir();
    std::ofstream(dir + "/script.txt") << "0 wait event progress\n0 quit\n";
    auto r =
        RunBottlehop("--headless --autoplay --seconds 60 --seed 7 --events " + dir +
                     "/events.log --script " + dir + "/script.txt --data-dir " + dir + "/data");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = EventLines(ReadFile(dir + "/events.log"));
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.back()["type"], "quit");
    int rewarded = 0;
    for (const auto& e : lines) {
        ASSERT_FALSE(e["type"] == "screen" && e["screen"] == "GameOverScreen")
            << "the run ends before the game-over window opens";
        if (e["type"] == "reward") {
            rewarded += e["gems"].get<int>();
        }
    }
    ASSERT_GT(rewarded, 0);
    auto record = ReadRecord(dir + "/data", kKey);
    EXPECT_EQ(record["Gems"], rewarded);
    EXPECT_EQ(record["CurrentProgress"]["House"], 1);
}

// One game per data folder: while one process holds the folder, a second one started on it is
// refused with a message and touches none of its files.
TEST(SaveRunTest, ASecondGameOnTheSameDataFolderIsRefusedAndLeavesTheSaveAlone) {
    std::string dir = TempDir();
    auto r = RunBottlehop("--headless --frames 30 --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string saved = ReadFile(dir + "/prefs.json");
    ASSERT_NE(saved.find(kKey), std::string::npos);

    std::string error;
    auto first = DataFolderLock::Acquire(dir, error);  // this test process is the first game
    ASSERT_TRUE(first) << error;
    r = RunBottlehop("--headless --frames 30 --data-dir " + dir + " --events " + dir + "/b.log");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(
        r.output.find("the data folder '" + dir + "' is in use by another running game (process " +
                      std::to_string(::getpid()) + ")"),
        std::string::npos)
        << r.output;
    EXPECT_EQ(ReadFile(dir + "/prefs.json"), saved);
    EXPECT_FALSE(std::filesystem::exists(dir + "/b.log"));
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "prefs.json" || name == DataFolderLock::kFileName) << name;
    }

    // Once the first game is gone the folder is free again, whatever its lock file says.
    first.reset();
    r = RunBottlehop("--headless --frames 30 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
}  // namespace bh::test
