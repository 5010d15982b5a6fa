/*
 * Checks how resources are read by name from an assets folder made anew for each test in a
 * temporary directory. A test writes files below root_ and asks resources_ for them by names
 * relative to it, in most places without the extension. A failed load gives an empty result and a
 * log entry, which the tests read through a LogCapture made before the call. The last test uses no
 * folder; it changes an environment variable of the whole process and puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "log_capture.h"
#include "platform/resources.h"
#include "test_dirs.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

// The members are initialised in the order they are declared, and root_ needs dir_ just as
// resources_ needs root_, so that order must stay.
class ResourcesTest : public testing::Test {
  protected:
    ResourcesTest() : root_(dir_.Path() / "assets"), resources_(root_.string()) {
        fs::create_directories(root_ / "settings");
        // Lies beside the assets folder, so a name such as "../secret" points at a real file and
        // its failure means refusal, not absence.
        Write(dir_.Path() / "secret.txt", "outside the assets");
    }
    void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    test::ScopedTempDir dir_;
    fs::path root_;
    Resources resources_;
};

TEST_F(ResourcesTest, TextIsFoundWithTxtFirstThenAsNamed) {
    Write(root_ / "Words.txt", "from txt");
    Write(root_ / "Words", "bare");
    Write(root_ / "Plain.csv", "a,b");
    // Both files exist, so this shows which is tried first. Plain.csv has no .txt twin and is
    // found under its own name.
    EXPECT_EQ(resources_.LoadText("Words"), "from txt");
    EXPECT_EQ(resources_.LoadText("Plain.csv"), "a,b");
    EXPECT_TRUE(resources_.Exists("Words"));
    Write(root_ / "settings" / "Game.json", R"({"speed": 2})");
    EXPECT_EQ(resources_.LoadJson("settings/Game")->at("speed"), 2);
    EXPECT_TRUE(resources_.Exists("settings/Game"));
}

TEST_F(ResourcesTest, MissingResourcesAreReportedNotFatal) {
    test::LogCapture log;
    EXPECT_FALSE(resources_.LoadText("Nothing"));
    EXPECT_FALSE(resources_.LoadJson("settings/Nothing"));
    EXPECT_FALSE(resources_.LoadLines("Nothing"));
    EXPECT_FALSE(resources_.LoadText("settings"));  // a folder is not a resource
    EXPECT_FALSE(resources_.Exists("Nothing"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"'Nothing'", "missing"}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"'settings/Nothing'", "missing"}));
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetsFolderAreRefused) {
    Write(root_ / "a", "inside");
    // The last name holds a zero byte, kept by giving the length 3. Cut off there, it would be
    // "a", which exists.
    const std::string refused[] = {
        "../secret",
        "settings/../../secret",
        "..",
        "a..b",
        (dir_.Path() / "secret").string(),
        "/etc/hostname",
        "settings\\x",
        std::string("a\0b", 3),
    };
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        test::LogCapture log;
        EXPECT_FALSE(resources_.LoadText(name));
        EXPECT_FALSE(resources_.LoadJson(name));
        EXPECT_FALSE(resources_.LoadLines(name));
        EXPECT_FALSE(resources_.Exists(name));
        // One error for each of the three loads; Exists is expected to answer no without adding
        // another.
        EXPECT_EQ(log.Messages(LogLevel::Error).size(), 3u);
        EXPECT_TRUE(log.Has(LogLevel::Error, {"refused"}));
    }
}

TEST_F(ResourcesTest, BadJsonNamesTheFileLineAndColumn) {
    const fs::path file = root_ / "settings" / "Broken.json";
    Write(file, "{\n  \"a\": 1,\n  \"b\": tru\n}\n");
    test::LogCapture log;
    EXPECT_FALSE(resources_.LoadJson("settings/Broken"));
    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("line 3, column"), std::string::npos) << errors[0];
}

// Every error the JSON reader can raise is a bad file, never an abort: syntax, a number too
// large for a double, a string that is not UTF-8.
TEST_F(ResourcesTest, AnyReadingErrorNamesTheFileLineAndField) {
    // The number 1e999 is beyond the largest double, about 1.8e308, and the byte c3 starts a
    // two-byte UTF-8 character that the closing quote then breaks off.
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}\n", "line 3, column"},
        {"{\"speed\": 1e999}", "line 1, column 15, at 'speed': number overflow"},
        {"{\"list\": [1, 2, -1e400]}", "at 'list[2]': number overflow"},
        {"{\"name\": \"\xc3\"}", "at 'name'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path file = root_ / "settings" / "Broken.json";
        Write(file, c.text);
        test::LogCapture log;
        EXPECT_FALSE(resources_.LoadJson("settings/Broken"));
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.where), std::string::npos) << errors[0];
    }
}

TEST_F(ResourcesTest, LinesDropCarriageReturnsAndTheFinalBreak) {
    // A final break ends a line and does not start another, so "one\ntwo\n" is two lines, while an
    // empty line in the middle is kept.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } rows[] = {
        {"", {}},
        {"{\"a\":1}", {"{\"a\":1}"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\n\nthree", {"one", "", "three"}},
        {"\n", {""}},
    };
    for (const auto& r : rows) {
        Write(root_ / "Lines.txt", r.text);
        EXPECT_EQ(resources_.LoadLines("Lines"), r.lines) << testing::PrintToString(r.text);
    }
}

TEST(ResourcesRootTest, DefaultRootFollowsBhAssets) {
    const char* old = std::getenv("BH_ASSETS");
    // Copied before the variable is changed, since setenv may make the pointer from getenv
    // invalid.
    const std::string saved = old ? old : "";
    ::setenv("BH_ASSETS", "/some/where", 1);
    EXPECT_EQ(Resources::DefaultRoot(), "/some/where");
    ::unsetenv("BH_ASSETS");
    const std::string fallback = Resources::DefaultRoot();
    EXPECT_TRUE(fallback == BH_SOURCE_DIR "/assets" || fallback == "./assets") << fallback;
    // A variable that was not set before stays unset, as the unsetenv above left it.
    if (old) {
        ::setenv("BH_ASSETS", saved.c_str(), 1);
    }
}

}  // namespace
}  // namespace bh
