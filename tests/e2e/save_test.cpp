// The save record end to end: what a headless run leaves in the data directory.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run_binary.h"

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

}  // namespace
}  // namespace bh::test
