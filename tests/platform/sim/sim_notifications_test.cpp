/*
 * Runs the notification simulation through several lives of the game: entries scheduled in one run
 * are written to notifications.json and are still there to be shown or opened in the next. The
 * fixture keeps the data folder, the clock and the logged lines, while a Run holds one engine,
 * log, hub and instance and stands for one process. A typical test sets the clock, calls Start(),
 * schedules, advances the clock and ticks the engine, then compares the ids received, the logged
 * actions or the file's text.
 */
#include "platform/sim/sim_notifications.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log_capture.h"
#include "platform/test_dirs.h"

namespace bh {
namespace {

using namespace std::chrono;

LocalTime At(int hour, int minute = 0) {
    return LocalTime{sys_days{2026y / June / 1}.time_since_epoch()} + hours(hour) + minutes(minute);
}

struct SimNotificationsTest : ::testing::Test {
    test::ScopedTempDir dir;
    TestClock clock{UtcTime{}, "Europe/Berlin"};
    SimConfig config;
    std::vector<nlohmann::json> lines;

    // One run of the game on the data directory.
    struct Run {
        // Members are destroyed in reverse order: the notifications go before the hub they use,
        // and the hub before the log and engine it was given.
        Engine engine{EngineOptions{.fixedFrameTime = true}};
        EventLog log;
        std::unique_ptr<SimHub> hub;
        std::unique_ptr<SimLocalNotifications> os;
    };
    std::unique_ptr<Run> Start(std::optional<int> open = std::nullopt) {
        auto run = std::make_unique<Run>();
        // Set before the hub and the instance exist, so what is logged while they are being built
        // is caught too. A line that is not JSON makes the parse throw.
        run->log.SetObserver(
            [this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
        run->hub = std::make_unique<SimHub>(run->engine, &run->log);
        SimNotificationsOptions o;
        o.dataDir = dir.Str();
        o.openNotification = open;
        run->os = std::make_unique<SimLocalNotifications>(config, *run->hub, clock, o);
        return run;
    }
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            // On a const object nlohmann's operator[] needs the key to exist, so each logged line
            // must have a "type"; "id" is tested first because it may be absent.
            if (l["type"] == "notification") {
                out.push_back(l["action"].get<std::string>() +
                              (l.contains("id") ? " " + std::to_string(l["id"].get<int>()) : ""));
            }
        }
        return out;
    }
    static LocalNotificationDef Note(LocalTime at, const std::string& kind) {
        LocalNotificationDef d;
        d.title = "Lives restored";
        d.text = "Come back";
        d.fireTime = at;
        d.kind = kind;
        return d;
    }
    std::string FileText() const {
        std::ifstream in(dir.Path() / "notifications.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SimNotificationsTest, ScheduledNotificationsOutliveTheProcessAndArriveLikeOnAPhone) {
    clock.SetLocal(At(12));
    {
        auto run = Start();
        EXPECT_EQ(run->os->Schedule(Note(At(12, 0) + seconds(1), "soon"), "default_channel"), 1);
        EXPECT_EQ(run->os->Schedule(Note(At(14), "later"), "default_channel"), 2);
        EXPECT_EQ(run->os->Schedule(Note(At(20), "evening"), "default_channel"), 3);
        std::vector<int> received;
        ScopedConnection c = run->os->OnNotificationReceived().Add([&](int id) {
            received.push_back(id);
            run->os->CancelDisplayed(id);
        });
        // The clock still stands at 12:00:00 and the first notification is due at 12:00:01; the
        // advance of two seconds below passes it.
        run->engine.Tick();
        EXPECT_TRUE(received.empty());
        clock.Advance(seconds(2));
        run->engine.Tick();
        EXPECT_EQ(received, std::vector<int>{1});
        run->os->Cancel(3);
        // No such id: it is logged as cancelled all the same, with "found" false.
        run->os->Cancel(42);
    }
    // Closed from 12:00 to 15:00: the 14:00 one was shown meanwhile; ids go on from 4.
    clock.SetLocal(At(15));
    {
        auto run = Start();
        // 1 was taken from the shade and 3 cancelled, so 2 is the only one left.
        ASSERT_EQ(run->os->Entries().size(), 1u);
        EXPECT_TRUE(run->os->Entries()[0].shown);
        EXPECT_EQ(run->os->Schedule(Note(At(16), "next"), "default_channel"), 4);
    }
    // Tapping the shown one opens the game with its id and takes it from the shade.
    {
        auto run = Start(2);
        EXPECT_EQ(run->os->OpeningNotification(), std::optional<int>(2));
        ASSERT_EQ(run->os->Entries().size(), 1u);
        EXPECT_EQ(run->os->Entries()[0].id, 4);
    }
    EXPECT_EQ(Actions(),
              (std::vector<std::string>{"scheduled 1", "scheduled 2", "scheduled 3", "received 1",
                                        "removed-from-shade 1", "cancelled 3", "cancelled 42",
                                        "shown-while-closed 2", "scheduled 4", "opened 2"}));
    // Index 6 is "cancelled 42". It counts all logged lines, not the filtered actions, so it holds
    // only while nothing of another type is logged before it.
    EXPECT_FALSE(lines[6]["found"].get<bool>());
}

// The clock is polled once per frame through the hub's queue: the poll of an instance that is
// gone must not call into it, and the next instance on the same hub is polled in its place.
TEST_F(SimNotificationsTest, AnInstanceGoneStopsItsPollAndTheNextOnTheSameHubIsPolled) {
    clock.SetLocal(At(12));
    auto run = Start();
    run->engine.Tick();
    run->os.reset();  // its next poll is queued on the hub
    // Gives the queued poll its chance to run with the instance gone.
    run->engine.Tick();
    run->engine.Tick();
    SimNotificationsOptions o;
    o.dataDir = dir.Str();
    run->os = std::make_unique<SimLocalNotifications>(config, *run->hub, clock, o);
    ASSERT_EQ(run->os->Schedule(Note(At(12, 0) + seconds(1), "soon"), "default_channel"), 1);
    std::vector<int> received;
    ScopedConnection c =
        run->os->OnNotificationReceived().Add([&](int id) { received.push_back(id); });
    clock.Advance(seconds(2));
    run->engine.Tick();
    run->engine.Tick();
    EXPECT_EQ(received, std::vector<int>{1});
}

TEST_F(SimNotificationsTest, PermissionAnswersFromTheServicesFileArriveOnTheSdkThread) {
    for (const char* setting : {"granted", "denied", "never-ask"}) {
        // Has to be set before Start(), which hands the configuration to the new instance.
        config.notificationPermission = setting;
        auto run = Start();
        std::optional<NotificationPermissionAnswer> answer;
        std::string name;
        run->os->RequestPermission("android.permission.POST_NOTIFICATIONS",
                                   [&](NotificationPermissionAnswer a, const std::string& p) {
                                       EXPECT_TRUE(run->hub->OnSdkThread());
                                       answer = a;
                                       name = p;
                                   });
        // One tick more than the delay: with 2 frames the loop ticks 3 times, and with 0 it still
        // ticks once.
        for (int i = 0; i <= config.notificationPermissionFrames; ++i) {
            run->engine.Tick();
        }
        ASSERT_TRUE(answer.has_value()) << setting;
        EXPECT_EQ(name, "android.permission.POST_NOTIFICATIONS");
        EXPECT_EQ(*answer, std::string(setting) == "granted" ? NotificationPermissionAnswer::Granted
                           : std::string(setting) == "denied"
                               ? NotificationPermissionAnswer::Denied
                               : NotificationPermissionAnswer::DeniedAndDontAskAgain);
    }
}

// The file is replaced through a temporary file of its own, created exclusively: a symlink
// planted at the temporary name older builds wrote through, or at the file's own name, never
// gets what it points at written.
TEST_F(SimNotificationsTest, WritesNeverFollowASymlinkPlantedInTheDataFolder) {
    namespace fs = std::filesystem;
    test::ScopedTempDir elsewhere;
    const fs::path victim = elsewhere.Path() / "victim.txt";
    std::ofstream(victim) << "precious";
    auto readVictim = [&] {
        std::ifstream in(victim);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    clock.SetLocal(At(12));
    auto run = Start();
    // Planted after Start(), because a start clears a link at this name, as the end of the test
    // shows.
    fs::create_symlink(victim, dir.Path() / "notifications.json.tmp");
    EXPECT_EQ(run->os->Schedule(Note(At(14), "later"), "default_channel"), 1);
    EXPECT_EQ(readVictim(), "precious");
    EXPECT_NE(FileText().find("\"later\""), std::string::npos);

    fs::remove(dir.Path() / "notifications.json");
    fs::create_symlink(victim, dir.Path() / "notifications.json");
    EXPECT_EQ(run->os->Schedule(Note(At(15), "after"), "default_channel"), 2);
    EXPECT_EQ(readVictim(), "precious");
    // The link itself was replaced by a real file; writing through it would have left the link and
    // changed the victim.
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "notifications.json"));
    EXPECT_NE(FileText().find("\"after\""), std::string::npos);
    // No temporary file of ours is left; the next run clears the planted link too.
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        // rfind with position 0 tests for a prefix, and the bool adds 0 or 1. The one expected is
        // the planted link.
        temporaries += e.path().filename().string().rfind("notifications.json.tmp", 0) == 0;
    }
    EXPECT_EQ(temporaries, 1);
    run.reset();
    run = Start();
    // symlink_status looks at the link itself, not at the file it points to, which still exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "notifications.json.tmp")));
    EXPECT_EQ(run->os->Entries().size(), 2u);
}

TEST_F(SimNotificationsTest, AFileThatCannotBeReadIsReportedKeptAsideAndItsGoodEntriesKept) {
    {
        // The block closes the stream, so the file is complete before Start() reads it. The second
        // entry has a time that does not parse, the third a number as its title.
        std::ofstream out(dir.Path() / "notifications.json");
        out << R"({"nextId": 3, "notifications": [
            {"id": 1, "title": "ok", "fireTime": "2026-06-01T18:00:00", "state": "scheduled"},
            {"id": 2, "title": "bad", "fireTime": "tomorrow"},
            {"id": 7, "title": 5, "fireTime": "2026-06-01T19:00:00"}]})";
    }
    clock.SetLocal(At(12));
    test::LogCapture log;
    auto run = Start();
    ASSERT_EQ(run->os->Entries().size(), 1u);
    EXPECT_EQ(run->os->Entries()[0].title, "ok");
    const auto errors = log.Messages(LogLevel::Error);
    // One error for each rejected entry, in file order; the index counts from 0, so
    // notifications[1] is the entry with id 2.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("notifications.json': field 'notifications[1].fireTime'"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("'notifications[2].title' must be a text"), std::string::npos)
        << errors[1];
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "notifications.json.bad"));
    // The next id never comes back, even when the file's counter lagged behind.
    EXPECT_EQ(run->os->Schedule(Note(At(20), "x"), "default_channel"), 3);
    EXPECT_NE(FileText().find("\"nextId\": 4"), std::string::npos);

    SimNotificationsFile parsed;
    std::vector<std::string> more;
    // False means the text as a whole is unusable: an array instead of an object, or JSON that
    // breaks off.
    EXPECT_FALSE(ReadSimNotifications("[1, 2]", "n.json", parsed, more));
    EXPECT_FALSE(ReadSimNotifications("{", "n.json", parsed, more));
    EXPECT_TRUE(ReadSimNotifications(R"({"nextId": 2, "notifications": [{"id": 5,
        "fireTime": "2026-06-01T18:00:00"}]})",
                                     "n.json", parsed, more));
    // The counter said 2 but id 5 is taken, so it is raised to 5 + 1.
    EXPECT_EQ(parsed.nextId, 6);
}

}  // namespace
}  // namespace bh
