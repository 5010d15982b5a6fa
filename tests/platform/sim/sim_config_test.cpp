// The outside services' configuration files: every bad value is an error naming the file and
// the field (the caller then uses the defaults), whatever the JSON reader makes of it.
#include "platform/sim/sim_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/test_dirs.h"

namespace bh {
namespace {

// Numbers are caught in two places: 1e999 and 1e400 are beyond a double's largest value, about
// 1.8e308, so the JSON reader itself fails, while 1e300 still fits and has to be turned away by
// the field's own range.
TEST(SimConfigTest, BadFilesAreErrorsThatNameTheFileAndTheField) {
    // The column in an overflow error is that of the number's last character: in the first case
    // 1e999 takes columns 34 to 38.
    const struct {
        const char* file;
        const char* text;
        const char* message;  // after the data folder
    } cases[] = {
        {"services.json", R"({"network": {"webRequestFrames": 1e999}})",
         "/services.json' does not parse: line 1, column 38, at 'network.webRequestFrames': "
         "number overflow"},
        {"services.json", R"({"consent": {"consentCount": 2147483647}})",
         "/services.json consent: field 'consentCount' must be a whole number from 0 to 1000"},
        {"services.json", R"({"consent": {"consentCount": -1}})",
         "/services.json consent: field 'consentCount' must be a whole number from 0 to 1000"},
        {"services.json", R"({"network": {"webRequestFrames": 1e300}})",
         "/services.json network: field 'webRequestFrames' must be a whole number from 0"},
        {"services.json", R"({"network": {"reachable": "yes"}})",
         "/services.json network: field 'reachable' must be true or false"},
        {"services.json", R"({"ads": {"adapters": {"a": 1.5}}})",
         "/services.json ads: field 'adapters' must be an object of whole numbers"},
        {"services.json", R"({"ads": {"fill": 1.5}})",
         "/services.json ads: field 'fill' must be true, false or a number from 0 to 1"},
        {"services.json", R"({"ads": {"fill": "all"}})",
         "/services.json ads: field 'fill' must be true, false or a number from 0 to 1"},
        {"services.json", R"({"ads": {"rewardedFrames": 0}})",
         "/services.json ads: field 'rewardedFrames' must be a whole number from 1 to 36000"},
        {"services.json", R"({"ads": {"watchToEnd": 1}})",
         "/services.json ads: field 'watchToEnd' must be true or false"},
        {"services.json", "[]", "/services.json' must hold one JSON object"},
        {"remote_config.json", R"({"endless_unlock": 1e400})",
         "/remote_config.json' does not parse: line 1, column 24, at 'endless_unlock'"},
        {"remote_config.json", R"({"endless_unlock": [1]})",
         "/remote_config.json': key 'endless_unlock' must be a text, a number or a boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh folder for each case, so nothing written by an earlier case can add its own
        // error.
        test::ScopedTempDir dir;
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before the loader reads it.
        std::ofstream(dir.Path() / c.file) << c.text;
        SimConfig config;
        const std::string error = LoadSimConfig(dir.Str(), config);
        // A search, not a comparison, because the expected text can be the middle of the message:
        // where a quote closes after the file name, the opening one stands before the path.
        EXPECT_NE(error.find(dir.Str() + c.message), std::string::npos) << error;
    }
}

TEST(SimConfigTest, ValuesWithinTheirRangesAreRead) {
    test::ScopedTempDir dir;
    std::ofstream(dir.Path() / "services.json")
        << R"({"consent": {"consentCount": 1000, "scenario": "error"},
               "ads": {"adapters": {"x": 0}, "fill": 0.25, "rewardedFrames": 90,
                       "watchToEnd": false},
               "network": {"reachable": false}})";
    std::ofstream(dir.Path() / "remote_config.json") << R"({"a": 1.5, "b": "t", "c": true})";
    SimConfig config;
    // An empty string means both files were read without an error.
    EXPECT_EQ(LoadSimConfig(dir.Str(), config), "");
    EXPECT_EQ(config.consentCount, 1000);
    EXPECT_EQ(config.consentScenario, "error");
    EXPECT_EQ(config.adapters, (std::map<std::string, int>{{"x", 0}}));
    EXPECT_FALSE(config.reachable);
    EXPECT_DOUBLE_EQ(config.adFill, 0.25);
    EXPECT_EQ(config.rewardedFrames, 90);
    EXPECT_FALSE(config.watchToEnd);
    // Remote values are kept as text whatever their JSON type, so the number 1.5 and the boolean
    // true come back as "1.5" and "true".
    EXPECT_EQ(config.remoteValues.at("a"), "1.5");
    EXPECT_EQ(config.remoteValues.at("c"), "true");
}

}  // namespace
}  // namespace bh
