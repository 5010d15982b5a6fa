#include "platform/event_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bh {
namespace {

// WriteWith makes an event's fields only when the log writes them somewhere; whether it does or
// not, the event is counted (scripted waits read the counts of a run without a log file), and a
// written line is the one Write writes.
TEST(EventLogTest, WriteWithMakesFieldsOnlyForAWrittenEventAndCountsEveryEvent) {
    EventLog log;
    int made = 0;
    auto fields = [&] {
        ++made;
        return EventLog::Fields{{"x", 1.5}, {"on", "sofa"}};
    };
    log.WriteWith("land", fields);
    log.Write("land", {{"x", 1.5}, {"on", "sofa"}});
    EXPECT_EQ(made, 0);
    EXPECT_EQ(log.Count("land"), 2u);

    std::vector<std::string> lines;
    log.SetObserver([&](const std::string& line) { lines.push_back(line); });
    log.WriteWith("land", fields);
    log.Write("land", {{"x", 1.5}, {"on", "sofa"}});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log.Count("land"), 4u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NE(lines[0].find(R"("type":"land","x":1.5,"on":"sofa")"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace bh
