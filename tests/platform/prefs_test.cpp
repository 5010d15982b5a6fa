/*
 * Exercises the preference stores through their public calls, first with one suite run against
 * both the in-memory and the file-backed store, then with tests that read and plant files in the
 * file store's folder. The usual path is to set values, flush, drop the store, then open a new one
 * on the same folder or parse prefs.json directly. The last part forks children that save in a
 * loop and are killed, and compares what is left on disk with states rebuilt by the same setter
 * function. Temporary folders are declared before the stores that use them, so they outlive the
 * flush in the store's destructor.
 */
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "log_capture.h"
#include "platform/prefs.h"
#include "platform/prefs_memory.h"
#include "platform/prefs_state.h"
#include "test_dirs.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Returns the bytes unchanged, with no newline translation. A missing file gives an empty string
// and no error, so tests that care about existence check it separately.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier contents. The stream is a temporary that closes at the end of the statement, so
// a store opened on the next line sees the whole text.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Files in the folder whose names start with prefix.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Searching backwards from position 0 can match at the start and nowhere else, which makes
        // this a starts-with test: "notes.txt" does not match "prefs".
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            out.push_back(entry.path());
        }
    }
    // Directory iteration has no set order, so sorting makes indexes such as aside[0] repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// Compares floats by representation where == is too weak: 0.0f and -0.0f are equal as values, but
// their bits are 0 and 0x80000000.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// ---- Behaviour both stores share -----------------------------------------------------------

struct StoreKind {
    const char* name;
    bool onDisk;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoreKind. Failures then show the store's name and not its raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

// Runs its tests once per StoreKind, so an expectation added here has to hold for both stores.
// Behaviour tied to the file belongs in FilePrefsTest.
class PrefsStoreTest : public testing::TestWithParam<StoreKind> {
  protected:
    std::unique_ptr<IPreferenceStore> Make() {
        return GetParam().onDisk ? CreateFilePreferenceStore(dir_.Str())
                                 : CreateMemoryPreferenceStore();
    }
    // A member of the fixture, so it is destroyed after the store that the test body holds in a
    // local variable.
    test::ScopedTempDir dir_;
};

TEST_P(PrefsStoreTest, ValuesOfEachKindRoundTripAndMissingKeysGiveFallbacks) {
    auto store = Make();
    // Before the first set, each getter has to return exactly the fallback it was given.
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("a", "dflt"), "dflt");
    EXPECT_EQ(store->GetInt("a", 7), 7);
    EXPECT_EQ(store->GetFloat("a", 1.5f), 1.5f);

    store->SetString("s", "text");
    store->SetInt("i", -42);
    store->SetFloat("f", 0.1f);
    EXPECT_TRUE(store->HasKey("s") && store->HasKey("i") && store->HasKey("f"));
    EXPECT_EQ(store->GetString("s"), "text");
    EXPECT_EQ(store->GetInt("i"), -42);
    // Exact comparison is right here: the same float should come back, with no rounding along the
    // way.
    EXPECT_EQ(store->GetFloat("f"), 0.1f);
    // A getter of another kind than the key's answers with its fallback.
    EXPECT_EQ(store->GetInt("s", 3), 3);
    EXPECT_EQ(store->GetString("i", "x"), "x");
    EXPECT_EQ(store->GetFloat("i", 2.f), 2.f);
    EXPECT_TRUE(store->Flush());
}

// Takes one key from int to string to float and back to int. After each change the getter of the
// former kind must give its fallback, which shows that the old value was removed and not just
// hidden by lookup order.
TEST_P(PrefsStoreTest, OneValuePerKeyTheNewKindReplacesTheOld) {
    auto store = Make();
    store->SetInt("k", 5);
    store->SetString("k", "five");
    EXPECT_EQ(store->GetString("k"), "five");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    store->SetFloat("k", 5.5f);
    EXPECT_EQ(store->GetString("k", "gone"), "gone");
    EXPECT_EQ(store->GetFloat("k"), 5.5f);
    store->SetInt("k", 6);
    EXPECT_EQ(store->GetFloat("k", -1.f), -1.f);
    EXPECT_EQ(store->GetInt("k"), 6);
}

TEST_P(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    auto store = Make();
    store->SetString("a", "1");
    store->SetInt("b", 2);
    store->SetFloat("c", 3);
    store->DeleteKey("b");
    // Deleting an unknown key has to be harmless and leave the other keys alone.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("b", -1), -1);
    EXPECT_TRUE(store->HasKey("a"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a") || store->HasKey("c"));
    EXPECT_TRUE(store->Flush());
}

// The last argument turns the kind's name into the test suffix, so it must be unique and made of
// characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreTest,
                         testing::Values(StoreKind{"Memory", false}, StoreKind{"File", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Uses the concrete class because the flush counter is not reached through the shared interface
// here. Both calls count although nothing was set.
TEST(MemoryPrefsTest, CountsFlushes) {
    MemoryPreferenceStore store;
    EXPECT_EQ(store.FlushCount(), 0);
    store.Flush();
    store.Flush();
    EXPECT_EQ(store.FlushCount(), 2);
}

// ---- The file store --------------------------------------------------------------------------

class FilePrefsTest : public testing::Test {
  protected:
    fs::path File() const { return dir_.Path() / "prefs.json"; }
    // Looks at the disk without going through a store. Malformed text makes the parser throw,
    // which fails the calling test.
    json Stored() const { return json::parse(ReadFile(File())); }
    std::unique_ptr<IPreferenceStore> Open() { return CreateFilePreferenceStore(dir_.Str()); }

    test::ScopedTempDir dir_;
};

TEST_F(FilePrefsTest, EveryValueReadsBackIdenticalAfterReload) {
    // These cover text that JSON must escape, multi-byte characters, JSON inside a string, an
    // empty value and a long one. The string with a NUL passes its length of 10 (3 + 1 + 6), since
    // a plain literal would stop after "nul".
    const std::vector<std::string> strings = {
        "",
        "plain",
        "quote \" backslash \\ slash / tab \t newline \n return \r",
        std::string("nul\0inside", 10),
        "\x01\x1f\x7f control",
        "Grüße, Ñandú, 日本語, emoji \xF0\x9F\x8D\xBE, line sep \xE2\x80\xA8",
        "{\"json\": [1, 2, {\"nested\": \"\\u0041\"}]}",
        std::string(20000, 'x') + "end",
    };
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::max(),
                                   std::numeric_limits<int>::min()};
    // Chosen for the places where decimal text loses information: signed zero, the ends of the
    // range, neighbours of 1, and 16777216, which is 2 to the power 24, where floats stop holding
    // every whole number.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       1.0f / 3.0f,
                                       3.14159274f,
                                       16777216.0f,
                                       1e-45f,  // smallest subnormal
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::epsilon(),
                                       std::nextafter(1.0f, 2.0f),
                                       -123456.789f};
    {
        // The inner scope destroys this store before the second one opens, so the values checked
        // below come from the file and not from shared memory.
        auto store = Open();
        for (std::size_t i = 0; i < strings.size(); ++i) {
            store->SetString(fmt::format("s{}", i), strings[i]);
        }
        for (std::size_t i = 0; i < ints.size(); ++i) {
            store->SetInt(fmt::format("i{}", i), ints[i]);
        }
        for (std::size_t i = 0; i < floats.size(); ++i) {
            store->SetFloat(fmt::format("f{}", i), floats[i]);
        }
        store->SetString("key with \"quotes\" and ünïcode", "v");
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(store->GetString(fmt::format("s{}", i)), strings[i]) << "string " << i;
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(store->GetInt(fmt::format("i{}", i)), ints[i]);
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Compares bits so that a -0.0f read back as 0.0f fails, which plain equality would let
        // through.
        EXPECT_EQ(Bits(store->GetFloat(fmt::format("f{}", i))), Bits(floats[i]))
            << "float " << i << " " << floats[i];
    }
    EXPECT_EQ(store->GetString("key with \"quotes\" and ünïcode"), "v");
    // Short floats are written in their short form.
    EXPECT_NE(ReadFile(File()).find("0.1,"), std::string::npos);
}

TEST_F(FilePrefsTest, FileHoldsTheThreeKindsAndKindReplacementPersists) {
    {
        auto store = Open();
        store->SetInt("k", 1);
        store->SetString("k", "one");
        // Set and deleted before the flush, so the key must leave no trace in the file.
        store->SetFloat("gone", 1);
        store->DeleteKey("gone");
        ASSERT_TRUE(store->Flush());
    }
    // The whole document is compared: "k" must be gone from "ints", and the two empty kinds must
    // still be written as empty objects.
    EXPECT_EQ(Stored(), json::parse(R"({"strings": {"k": "one"}, "ints": {}, "floats": {}})"));
    auto store = Open();
    EXPECT_EQ(store->GetString("k"), "one");
    EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(FilePrefsTest, NonFiniteFloatsAreWrittenAsZeroWithAWarning) {
    test::LogCapture log;
    auto store = Open();
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("inf", -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));  // kept as set in memory
    // The flush succeeds although two values could not be stored as they are, because JSON has no
    // notation for NaN or infinity.
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Stored()["floats"], json::parse(R"({"nan": 0.0, "inf": 0.0})"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"'nan'", "written as 0"}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"'inf'", "written as 0"}));
}

TEST_F(FilePrefsTest, TextThatIsNotUtf8StillLeavesALoadableFile) {
    test::LogCapture log;
    {
        auto store = Open();
        store->SetString("bad", "ok\xff\xfe");
        store->SetInt("other", 3);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"not valid UTF-8"}));
    auto store = Open();
    // The two invalid bytes each become U+FFFD, which is EF BF BD in UTF-8. "ok" plus two bad
    // bytes therefore reads back as "ok" plus two replacement characters.
    EXPECT_EQ(store->GetString("bad"), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(store->GetInt("other"), 3);
    // The replacement happens when writing, so loading finds valid text and has no reason to move
    // the file aside.
    EXPECT_TRUE(FilesStartingWith(dir_.Path(), "prefs.json.corrupt").empty());
}

TEST_F(FilePrefsTest, ManySetsCoalesceAndTheFileHoldsTheNewestState) {
    int flushed = 0;
    // The callback counts successful Flush calls, not disk writes. The counter is declared before
    // the store because the callback refers to it.
    auto store = CreateFilePreferenceStore(dir_.Str(), [&] { ++flushed; });
    EXPECT_TRUE(store->Flush());  // nothing to write is a success too
    for (int i = 0; i < 3000; ++i) {
        store->SetInt("n", i);
        store->SetString("s", std::string(1000, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store->Flush());
    // One for the empty flush and one for the flush after the loop: the 6000 setter calls in
    // between must not raise the count.
    EXPECT_EQ(flushed, 2);
    EXPECT_EQ(Stored()["ints"]["n"], 2999);
    // 2999 % 26 is 9, so the last string is a thousand times 'j'.
    EXPECT_EQ(Stored()["strings"]["s"], std::string(1000, static_cast<char>('a' + 2999 % 26)));
    store->SetInt("n", -5);
    store.reset();  // the destructor flushes
    EXPECT_EQ(Stored()["ints"]["n"], -5);
    EXPECT_EQ(flushed, 2);  // but is no save the owner is told about
}

TEST_F(FilePrefsTest, CreatesAMissingDataFolder) {
    // Two levels are missing, so creating just the last folder would not be enough.
    const fs::path nested = dir_.Path() / "a" / "b";
    {
        auto store = CreateFilePreferenceStore(nested.string());
        store->SetInt("x", 1);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.json"));
}

TEST_F(FilePrefsTest, AFailedWriteIsReportedAndRetriedByTheNextFlush) {
    test::LogCapture log;
    // Opened before the folder is put in place, so loading meets no file and the failure comes
    // from saving alone.
    auto store = Open();
    // A folder where the store's file goes makes every rename fail, whoever runs the test.
    fs::create_directory(File());
    store->SetInt("n", 1);
    EXPECT_FALSE(store->Flush());
    // No setter runs between the two flushes. A failed write must leave the state marked as
    // unsaved, or this call would report success with nothing on disk.
    EXPECT_FALSE(store->Flush());  // still not on disk
    EXPECT_TRUE(log.Has(LogLevel::Error, {"cannot save", "prefs.json"}));
    EXPECT_TRUE(FilesStartingWith(dir_.Path(), "prefs.json.tmp").empty());  // cleaned up

    fs::remove(File());
    // Again without a new set: the value from before the failures has to reach the disk once the
    // obstacle is gone.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Stored()["ints"]["n"], 1);
}

TEST_F(FilePrefsTest, LeftoverTemporaryFilesAreNeverTakenForTheStoreAndAreRemoved) {
    WriteFile(dir_.Path() / "prefs.json.tmp", R"({"strings": {}, "ints": {"n": 99}, "floats": {})");
    // The unnamed store is destroyed at the end of the statement, so it is closed before the next
    // files are planted.
    EXPECT_FALSE(Open()->HasKey("n"));  // no store yet: the temporary file is not one
    // "strings" and "floats" are left out here, and the file must still load: a missing kind
    // counts as empty.
    WriteFile(File(), R"({"ints": {"n": 1}})");
    WriteFile(dir_.Path() / "prefs.json.tmp", "{torn");
    // Cleanup has to match this longer name as well as the bare .tmp one, yet leave unrelated
    // files such as notes.txt alone.
    WriteFile(dir_.Path() / "prefs.json.tmp-4242-7-0badf00d", "{torn");
    WriteFile(dir_.Path() / "notes.txt", "mine");
    auto store = Open();
    EXPECT_EQ(store->GetInt("n"), 1);
    EXPECT_TRUE(FilesStartingWith(dir_.Path(), "prefs.json.corrupt").empty());
    EXPECT_TRUE(FilesStartingWith(dir_.Path(), "prefs.json.tmp").empty());
    EXPECT_EQ(ReadFile(dir_.Path() / "notes.txt"), "mine");
}

// Every write goes through a temporary file of its own, created exclusively: a symlink planted
// where the temporary file used to go is neither followed nor written through, and a symlink at
// the store's own name is replaced, never its target written.
TEST_F(FilePrefsTest, WritesNeverFollowASymlinkPlantedInTheDataFolder) {
    test::ScopedTempDir elsewhere;
    const fs::path victim = elsewhere.Path() / "victim.txt";
    WriteFile(victim, "precious");
    auto store = Open();
    // Planted after opening, because opening removes leftover temporary files and would take the
    // link away before the writes are tested.
    fs::create_symlink(victim, dir_.Path() / "prefs.json.tmp");
    for (int i = 0; i < 20; ++i) {
        store->SetInt("n", i);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(Stored()["ints"]["n"], 19);

    // Second half: now the store's own name is the link. Renaming over a link replaces the link
    // itself, so the target keeps its text and prefs.json becomes a regular file.
    fs::remove(File());
    fs::create_symlink(victim, File());
    store->SetInt("n", 20);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(File()));
    EXPECT_EQ(Stored()["ints"]["n"], 20);
    // Nothing is left behind but the planted link (not ours to remove while the store is open).
    EXPECT_EQ(FilesStartingWith(dir_.Path(), "prefs.json.tmp").size(), 1u);
}

// A key under two kinds, as a hand edit or an older build can leave it: the text is kept (it may
// be the save record), never silently dropped.
TEST_F(FilePrefsTest, AKeyUnderTwoKindsKeepsItsTextAndIsReported) {
    // "record" is in two kinds, "both" in three and "n" in the two number kinds. Together they fix
    // the precedence: strings win over floats, and floats win over ints.
    WriteFile(File(), R"({
        "strings": {"record": "{\"Gems\":5}", "both": "text"},
        "ints": {"record": 7, "n": 1, "both": 2},
        "floats": {"n": 1.5, "both": 3.5}
    })");
    test::LogCapture log;
    auto store = Open();
    EXPECT_EQ(store->GetString("record"), "{\"Gems\":5}");
    EXPECT_EQ(store->GetString("both"), "text");
    EXPECT_EQ(store->GetInt("record", -1), -1);
    EXPECT_EQ(store->GetFloat("n"), 1.5f);
    EXPECT_EQ(store->GetInt("n", -1), -1);
    EXPECT_TRUE(log.Has(LogLevel::Error, {"'record'", "\"strings\"", "\"ints\""}));
    // For a key in three kinds, this report pairs the winner with "floats".
    EXPECT_TRUE(log.Has(LogLevel::Error, {"'both'", "\"strings\"", "\"floats\""}));
    EXPECT_TRUE(log.Has(LogLevel::Error, {"'n'", "\"floats\"", "\"ints\""}));
    // A duplicate key is reported as an error, but the rest of the file is usable, so it is not
    // moved aside.
    EXPECT_TRUE(FilesStartingWith(dir_.Path(), "prefs.json.corrupt").empty());
}

TEST_F(FilePrefsTest, UnreadableFilesAreMovedAsideAndTheStoreStartsEmpty) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "is not valid JSON"},
        {"{\"strings\": {\"a\": \"b\"", "is not valid JSON"},
        {"null", "is not a JSON object"},
        {"[1, 2]", "is not a JSON object"},
        {R"({"strings": ["a"]})", "'strings' that is not an object"},
        {R"({"ints": {}, "settings": {}})", "unknown member 'settings'"},
        // Numbers too large for a double are a reading error like any other, with the field.
        {R"({"floats": {"f": 1e999}})", "line 1, column 22, at 'floats.f'"},
        {"{\"strings\": {},\n \"ints\": {\"Gems\": -1e400}}", "line 2, column 24, at 'ints.Gems'"},
        {"{\"strings\": {\"a\": \"\xff\"}}", "at 'strings.a'"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        // A fresh folder and a fresh log for each case keep the count of moved files at one and
        // stop an earlier message from satisfying a later check.
        test::ScopedTempDir dir;
        const fs::path file = dir.Path() / "prefs.json";
        WriteFile(file, text);
        test::LogCapture log;
        auto store = CreateFilePreferenceStore(dir.Str());
        EXPECT_FALSE(store->HasKey("a"));
        const auto aside = FilesStartingWith(dir.Path(), "prefs.json.corrupt-");
        // Fatal on failure, since the lines below index aside[0].
        ASSERT_EQ(aside.size(), 1u);
        // The moved file must keep its bytes exactly, so that whatever it held can still be
        // recovered by hand.
        EXPECT_EQ(ReadFile(aside[0]), text);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(log.Has(LogLevel::Error, {file.string(), reason, aside[0].string()}))
            << (log.Messages(LogLevel::Error).empty() ? "" : log.Messages(LogLevel::Error)[0]);
        // The store works on: the next save writes a fresh file.
        store->SetInt("x", 1);
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(json::parse(ReadFile(file))["ints"]["x"], 1);
    }
}

TEST_F(FilePrefsTest, TwoCorruptFilesInARowAreBothKept) {
    test::LogCapture log;
    WriteFile(File(), "first garbage");
    // Opens and closes at once: loading alone has to move the file aside.
    Open();
    WriteFile(File(), "second garbage");
    Open();
    const auto aside = FilesStartingWith(dir_.Path(), "prefs.json.corrupt-");
    // The names must differ even when two files are moved in quick succession, or the second would
    // overwrite the first.
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    // Sorted by content because the file names need not sort in the order of creation.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(FilePrefsTest, MembersOfTheWrongTypeAreSkippedWithAWarning) {
    // Wrong entries cost themselves and not their neighbours. 3000000000 lies beyond the int limit
    // of 2147483647, 1e300 lies beyond the float maximum of about 3.4e38, and 1.5 is no int, while
    // the whole number 2 is accepted as a float.
    WriteFile(File(), R"({
        "strings": {"s": "ok", "num": 1, "obj": {}},
        "ints": {"i": -7, "frac": 1.5, "big": 3000000000, "small": -3000000000, "txt": "1"},
        "floats": {"f": 2.5, "whole": 2, "txt": "x", "huge": 1e300}
    })");
    test::LogCapture log;
    auto store = Open();
    EXPECT_EQ(store->GetString("s"), "ok");
    EXPECT_EQ(store->GetInt("i"), -7);
    EXPECT_EQ(store->GetFloat("f"), 2.5f);
    EXPECT_EQ(store->GetFloat("whole"), 2.f);
    for (const char* key : {"num", "obj", "frac", "big", "small", "huge"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_TRUE(log.Has(LogLevel::Warning, {std::string("'") + key + "'"})) << key;
    }
    // "txt" is wrong under both number kinds, so neither may supply a value.
    EXPECT_FALSE(store->HasKey("txt"));
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    EXPECT_TRUE(FilesStartingWith(dir_.Path(), "prefs.json.corrupt").empty());
}

// ---- Killed in the middle of saving ----------------------------------------------------------
//
// A child process runs states 0, 1, 2, ... through a file store, each state made of four setter
// calls; it flushes every third state and records the last state it saw flushed in shared memory.
// It is killed with SIGKILL at random moments and the next child carries on from what it finds on
// disk (redoing that state in full). After every kill the file must parse and hold exactly what
// the store held after one of the setter calls (a later one than the last flushed state), never a
// torn mix; no temporary file is ever read as the store.

constexpr int kKeySlots = 16;
// Must match the cases in Apply. With a smaller number the later setters would go unused, and with
// a larger one the extra steps would do nothing.
constexpr int kSettersPerState = 4;

// Repeated(12) is "12;" sixty times, 180 bytes, so a string mixed from two states would differ
// from both.
std::string Repeated(int i) {
    std::string out;
    const std::string one = std::to_string(i) + ";";
    for (int r = 0; r < 60; ++r) {
        out += one;
    }
    return out;
}

// The setters of state i, in order; setter j of state i is applied by Apply(i, j).
template <class Store>
void Apply(Store& store, int i, int j) {
    // Works on a store and on a plain PreferenceState alike, so the child and the expectation
    // cannot drift apart. "n" is set first, so the n found on disk names the state being applied.
    // State 20 sets n to 20, s to Repeated(20), k4 to 20 and f to 10.
    switch (j) {
        case 0:
            store.SetInt("n", i);
            break;
        case 1:
            store.SetString("s", Repeated(i));
            break;
        case 2:
            store.SetInt(fmt::format("k{}", i % kKeySlots), i);
            break;
        case 3:
            store.SetFloat("f", static_cast<float>(i) * 0.5f);
            break;
    }
}

// What the store holds after setter j of state n, every earlier state applied in full.
PreferenceState Expected(int n, int j) {
    PreferenceState state;
    // Only the newest value of each key matters: the last sixteen states cover every key slot.
    for (int i = std::max(0, n - kKeySlots); i < n; ++i) {
        for (int k = 0; k < kSettersPerState; ++k) {
            Apply(state, i, k);
        }
    }
    for (int k = 0; k <= j; ++k) {
        Apply(state, n, k);
    }
    return state;
}

// Goes round the store's own loader, so a loading error cannot hide a saving error. at() throws
// when one of the three kinds is missing from the file.
PreferenceState FromJson(const json& doc) {
    PreferenceState state;
    for (const auto& [k, v] : doc.at("strings").items()) {
        state.strings[k] = v.get<std::string>();
    }
    for (const auto& [k, v] : doc.at("ints").items()) {
        state.ints[k] = v.get<int>();
    }
    for (const auto& [k, v] : doc.at("floats").items()) {
        // The values written are multiples of one half, so narrowing from double loses nothing in
        // the range this test reaches.
        state.floats[k] = static_cast<float>(v.get<double>());
    }
    return state;
}

// Compares whole maps, so a key too many fails just like a wrong value.
bool SameState(const PreferenceState& a, const PreferenceState& b) {
    return a.strings == b.strings && a.ints == b.ints && a.floats == b.floats;
}

// Must not return: the child is a copy of the test process and would otherwise run on through the
// parent's test code.
[[noreturn]] void RunChild(const std::string& dir, std::atomic<int>* lastFlushed) {
    ::alarm(30);  // never outlive a parent that failed to kill us
    auto store = CreateFilePreferenceStore(dir);
    // Starts at 0 without a file. After a kill, state n is applied again from its first setter.
    // That is harmless because setting the same values twice gives the same states, so the
    // contents still match one of the four stages.
    for (int i = std::max(0, store->GetInt("n", 0));; ++i) {
        for (int j = 0; j < kSettersPerState; ++j) {
            Apply(*store, i, j);
        }
        // The number is recorded after Flush has succeeded, so it can lag behind the disk but not
        // run ahead of it. A kill between the two steps leaves a newer state on disk than the one
        // recorded.
        if (i % 3 == 0 && store->Flush()) {
            lastFlushed->store(i);
        }
    }
}

TEST(FilePrefsCrashTest, KilledWhileSavingLeavesAnEarlierOrLaterCompleteState) {
    test::ScopedTempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    // The mapping has to be shared and made before the fork. With ordinary memory the child would
    // write to its own copy and the parent would keep reading -1.
    auto* lastFlushed = static_cast<std::atomic<int>*>(::mmap(nullptr, sizeof(std::atomic<int>),
                                                              PROT_READ | PROT_WRITE,
                                                              MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(lastFlushed, MAP_FAILED);
    // -1 means nothing has been flushed yet, which differs from state 0, a real state. The value
    // carries over from one round to the next.
    new (lastFlushed) std::atomic<int>(-1);

    const unsigned seed = std::random_device{}();
    // Puts the seed into failure messages so that the same sequence of delays can be run again.
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(3, 40);

    int previousN = -1;
    int roundsWithState = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        // The parent opens no store in this test and reads the file directly, so it cannot repair
        // or rewrite what the killed child left.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RunChild(dir.Str(), lastFlushed);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting until the child is gone means nobody is still writing when the file is
        // inspected, and it leaves no zombie behind.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Shows that the child died from this kill. A crash, a normal exit or the alarm would give
        // another status.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        const int flushed = lastFlushed->load();
        // A child killed before its first save leaves no file, which is acceptable only while no
        // flush has been recorded.
        if (!fs::exists(file)) {
            ASSERT_EQ(flushed, -1) << "a flushed state is missing from disk";
            continue;
        }
        json doc;
        try {
            doc = json::parse(ReadFile(file));
        } catch (const json::exception& e) {
            FAIL() << "torn store: " << e.what();
        }
        const PreferenceState stored = FromJson(doc);
        ASSERT_TRUE(stored.ints.count("n")) << doc.dump();
        const int n = stored.ints.at("n");
        EXPECT_GE(n, flushed) << "a flushed state was lost";
        // Equality is allowed: a child killed before saving anything leaves the previous round's
        // file in place.
        EXPECT_GE(n, previousN) << "the store went back in time";
        bool matches = false;
        for (int j = 0; j < kSettersPerState && !matches; ++j) {
            // Tries the four stages of state n. If the file shows n = 20 and k4 = 20 but f = 9.5,
            // stage 2 matches, while n = 20 with the string of state 18 matches none.
            matches = SameState(stored, Expected(n, j));
        }
        ASSERT_TRUE(matches) << "not a state the store ever held: " << doc.dump().substr(0, 400);
        previousN = n;
        ++roundsWithState;
    }
    // Guards against an empty pass, where each round ended before a file existed and nothing was
    // compared.
    EXPECT_GT(roundsWithState, 0);
    // A child that could not read its predecessor's file would have moved it aside, so such a file
    // would reveal damage the parent's own checks had missed.
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.json.corrupt").empty());
    ::munmap(lastFlushed, sizeof(std::atomic<int>));
}

}  // namespace
}  // namespace bh
