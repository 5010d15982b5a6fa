/*
 * Exercises the logger's on/off switch, its replaceable sink and the assert handler. Messages are
 * gathered by a LogCapture or by a sink set by hand. Sinks and handlers are shared by the whole
 * process, so a test that replaces one puts the previous one back for the tests after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "log_capture.h"
#include "platform/log.h"

namespace bh {
namespace {

TEST(LogTest, InfoAndWarningsOnlyWhileEnabledErrorsAlways) {
    test::LogCapture capture;  // enables the log
    Log::Info("shown {}", 1);
    Log::SetEnabled(false);
    Log::Info("hidden");
    Log::Warning("hidden");
    Log::Write(LogLevel::Warning, "hidden");
    Log::Error("failed {}", 2);
    Log::SetEnabled(true);
    Log::Warning("careful");

    const auto entries = capture.Entries();
    // Of the six calls, the three below error level made while the log was off leave no entry.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[0].message, "shown 1");
    EXPECT_EQ(entries[1].level, LogLevel::Error);
    EXPECT_EQ(entries[1].message, "failed 2");
    EXPECT_EQ(entries[2].message, "careful");
}

TEST(LogTest, SinkMayLogAndMessagesFromThreadsAllArrive) {
    int nested = 0;
    auto previous = Log::SetSink([&](LogLevel, std::string_view m) {
        if (m == "outer") {
            ++nested;
            Log::Error("from inside the sink");  // stderr only: no deadlock, no recursion
        }
    });
    Log::Error("outer");
    EXPECT_EQ(nested, 1);
    // Put back before the capture is made: a LogCapture reinstalls the sink it found, and this one
    // refers to nested, which is gone when the test ends.
    Log::SetSink(std::move(previous));

    test::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) {
                Log::Error("n{}", i);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // All threads are joined by now, so the count is final: 4 threads times 100 messages.
    EXPECT_EQ(capture.Entries().size(), 400u);
}

TEST(LogTest, AssertHandlerSeesTheCheckAndMayThrow) {
    auto previous =
        SetAssertHandler([](const char* expr, const char* file, int line, const char* msg) {
            throw std::runtime_error(std::string(expr) + "|" + msg + "|" + std::to_string(line) +
                                     "|" + file);
        });
    // The assertion must stay exactly two lines below this one, or the expected line number is
    // wrong.
    const int expectedLine = __LINE__ + 2;
    try {
        BH_ASSERT(1 + 1 == 3, "arithmetic");
        FAIL() << "the handler should have thrown";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("1 + 1 == 3|arithmetic|" + std::to_string(expectedLine)),
                  std::string::npos)
            << what;
        EXPECT_NE(what.find("log_test.cpp"), std::string::npos) << what;
    }
    SetAssertHandler(std::move(previous));
}

TEST(LogDeathTest, DefaultAssertHandlerPrintsAndAborts) {
    // This style starts the test program anew for the child instead of carrying on from a bare
    // fork, which suits a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(BH_ASSERT(false, "boom"), "assertion failed: false .*log_test.cpp.*boom");
}

}  // namespace
}  // namespace bh
