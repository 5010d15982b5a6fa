/*
 * Checks conversions between local time and UTC, counting of calendar days, ISO text and the
 * choice of time zone. Times are written as ISO text, parsed on the way in and mostly formatted
 * again for comparison, so many of these tests also lean on the round trip that has its own test.
 * TestClock holds a UTC instant and a zone: moving the clock changes the first, SetZone only the
 * second. The system clock takes its zone from the TZ environment variable, which a small guard
 * sets and puts back around each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <date/date.h>
#include <date/tz.h>

#include "log_capture.h"
#include "platform/clock.h"

namespace bh {
namespace {

using namespace std::chrono;

// Uses EXPECT because the fatal ASSERT macros work only in functions that return void. With bad
// text the test is marked as failed and carries on, and the message shows the text.
LocalTime Local(const char* iso) {
    LocalTime t;
    EXPECT_TRUE(ParseLocalIso(iso, t)) << iso;
    return t;
}

// A UTC instant written like a local one ("2026-03-29T01:00:00" meaning that time in UTC).
UtcTime Utc(const char* iso) {
    // Carries the count since the epoch over to the UTC type unchanged, so no zone offset is
    // applied.
    return UtcTime{Local(iso).time_since_epoch()};
}

// The reverse of Utc: the local type is borrowed only for its formatter, and the digits printed
// are those of UTC.
std::string UtcIso(UtcTime t) {
    return FormatLocalIso(LocalTime{t.time_since_epoch()});
}

// One conversion from local time to the expected UTC text. The last field only labels the trace of
// a failure.
struct ZoneCase {
    const char* zone;
    const char* local;
    const char* utc;
    const char* what;
};

TEST(ClockTest, LocalToUtcAcrossDaylightSavingChanges) {
    // A local time inside the gap does not exist and becomes the instant of the jump: 02:30 in
    // Berlin on 29 March gives 01:00 UTC, the same as 03:00 summer time. A repeated local time
    // means its first pass, still with the summer offset: 02:30 on 25 October is two hours ahead
    // of UTC, hence 00:30.
    const ZoneCase cases[] = {
        // Berlin: 2026-03-29 02:00 CET jumps to 03:00 CEST; 2026-10-25 03:00 CEST falls to 02:00.
        {"Europe/Berlin", "2026-03-29T01:59:59", "2026-03-29T00:59:59", "before the gap"},
        {"Europe/Berlin", "2026-03-29T02:00:00", "2026-03-29T01:00:00", "gap start: after it"},
        {"Europe/Berlin", "2026-03-29T02:30:00", "2026-03-29T01:00:00", "in the gap: after it"},
        {"Europe/Berlin", "2026-03-29T03:00:00", "2026-03-29T01:00:00", "after the gap"},
        {"Europe/Berlin", "2026-03-29T03:30:00", "2026-03-29T01:30:00", "summer time"},
        {"Europe/Berlin", "2026-10-25T01:59:59", "2026-10-24T23:59:59", "before the repeat"},
        {"Europe/Berlin", "2026-10-25T02:30:00", "2026-10-25T00:30:00", "repeated: earlier"},
        {"Europe/Berlin", "2026-10-25T03:00:00", "2026-10-25T02:00:00", "winter time"},
        // New York: 2026-03-08 02:00 EST jumps to 03:00 EDT; 2026-11-01 02:00 EDT falls to 01:00.
        {"America/New_York", "2026-03-08T01:59:00", "2026-03-08T06:59:00", "before the gap"},
        {"America/New_York", "2026-03-08T02:15:00", "2026-03-08T07:00:00", "in the gap: after"},
        {"America/New_York", "2026-03-08T03:15:00", "2026-03-08T07:15:00", "summer time"},
        {"America/New_York", "2026-11-01T00:59:00", "2026-11-01T04:59:00", "before the repeat"},
        {"America/New_York", "2026-11-01T01:30:00", "2026-11-01T05:30:00", "repeated: earlier"},
        {"America/New_York", "2026-11-01T02:00:00", "2026-11-01T07:00:00", "winter time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.local + " (" + c.what + ")");
        // The starting instant plays no part here, as ToUtc depends on the zone and its argument
        // alone.
        const TestClock clock({}, c.zone);
        EXPECT_EQ(UtcIso(clock.ToUtc(Local(c.local))), c.utc);
    }
}

TEST(ClockTest, UtcToLocalShowsTheRepeatedHourTwiceAndSkipsTheGap) {
    const TestClock berlin({}, "Europe/Berlin");
    // One second apart in UTC, these two are an hour and a second apart on the wall, because the
    // offset grows from one hour to two between them.
    EXPECT_EQ(FormatLocalIso(berlin.ToLocal(Utc("2026-03-29T00:59:59"))), "2026-03-29T01:59:59");
    EXPECT_EQ(FormatLocalIso(berlin.ToLocal(Utc("2026-03-29T01:00:00"))), "2026-03-29T03:00:00");
    // Two instants an hour apart show the same local time. Turning that text back into UTC gives
    // only the earlier one, so a stored local time cannot stand for an exact instant.
    EXPECT_EQ(FormatLocalIso(berlin.ToLocal(Utc("2026-10-25T00:30:00"))), "2026-10-25T02:30:00");
    EXPECT_EQ(FormatLocalIso(berlin.ToLocal(Utc("2026-10-25T01:30:00"))), "2026-10-25T02:30:00");

    TestClock ny(Utc("2026-11-01T05:30:00.25"), "America/New_York");
    EXPECT_EQ(FormatLocalIso(ny.LocalNow()), "2026-11-01T01:30:00.25");
    // Advance moves the UTC instant from 05:30 to 06:30. The offset changes from -4 to -5 hours at
    // 06:00, so the wall clock shows 01:30 again.
    ny.Advance(hours(1));
    EXPECT_EQ(FormatLocalIso(ny.LocalNow()), "2026-11-01T01:30:00.25");
    // SetLocal reads its argument in the clock's current zone: noon in New York in July is 16:00
    // UTC.
    ny.SetLocal(Local("2026-07-04T12:00:00"));
    EXPECT_EQ(UtcIso(ny.UtcNow()), "2026-07-04T16:00:00");
    // Changing the zone keeps the instant. 16:00 UTC is 01:00 on the next day in Tokyo, nine hours
    // ahead.
    ny.SetZone("Asia/Tokyo");
    EXPECT_EQ(FormatLocalIso(ny.LocalNow()), "2026-07-05T01:00:00");
}

// Conversions one after another, as the game makes them: each must give what the zone database
// gives for that instant, whatever the one before it was (another zone, the other side of an
// offset change, the last microsecond before one, far in the past or the future).
TEST(ClockTest, EachConversionFollowsTheZoneAndOffsetOfItsOwnInstant) {
    const struct {
        const char* zone;
        const char* utc;
    } steps[] = {
        {"Europe/Berlin", "2026-03-29T00:59:59.999999"},
        {"Europe/Berlin", "2026-03-29T01:00:00"},
        {"Europe/Berlin", "2026-03-29T00:59:59.999999"},
        {"Europe/Berlin", "2026-03-29T00:00:00"},
        {"America/New_York", "2026-03-29T00:00:00"},
        {"Europe/Berlin", "2026-03-29T00:00:00"},
        {"Europe/Berlin", "2026-10-25T00:59:59"},
        {"Europe/Berlin", "2026-10-25T01:00:00"},
        {"Europe/Berlin", "2026-06-01T12:00:00"},
        {"Asia/Tokyo", "2026-06-01T12:00:00"},
        {"UTC", "2026-06-01T12:00:00"},
        {"America/New_York", "1969-12-31T23:59:59.5"},
        {"America/New_York", "2026-11-01T05:59:59"},
        {"America/New_York", "2026-11-01T06:00:00"},
        {"America/New_York", "2099-07-01T00:00:00"},
        {"Australia/Lord_Howe", "2026-04-04T14:59:59"},
        {"Australia/Lord_Howe", "2026-04-04T15:00:00"},
    };
    // One clock serves all the steps, so anything it remembered from the step before would show up
    // as a wrong offset.
    TestClock clock;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.zone) + " " + s.utc);
        clock.SetZone(s.zone);
        const UtcTime utc = Utc(s.utc);
        // The expected value comes straight from the date library, so no offsets are written by
        // hand, not even for Lord Howe, whose clocks change by half an hour.
        const auto expected = date::locate_zone(s.zone)->to_local(utc);
        EXPECT_EQ(clock.ToLocal(utc).time_since_epoch(), expected.time_since_epoch());
    }
}

TEST(ClockTest, CalendarDaysCountLocalMidnightsWhateverTheDayLength) {
    const TestClock berlin({}, "Europe/Berlin");
    // The spring day has 23 hours, the autumn day 25: each is still one day.
    const LocalTime spring = IClock::StartOfDay(Local("2026-03-29T15:45:00"));
    EXPECT_EQ(FormatLocalIso(spring), "2026-03-29T00:00:00");
    // Adding a day to a local time moves the date and leaves the wall time alone, so this is the
    // next midnight. In UTC the two midnights are 23:00 on the 28th and 22:00 on the 29th, 23
    // hours apart.
    const LocalTime nextDay = spring + days(1);
    EXPECT_EQ(berlin.ToUtc(nextDay) - berlin.ToUtc(spring), hours(23));
    // 23 real hours after 23:30 on the 28th it is 23:30 on the 29th, as the night lost an hour.
    // Dividing the real time by 24 hours would give no day at all.
    EXPECT_EQ(IClock::CalendarDaysBetween(
                  Local("2026-03-28T23:30:00"),
                  berlin.ToLocal(berlin.ToUtc(Local("2026-03-28T23:30:00")) + hours(23))),
              1);
    const LocalTime autumn = IClock::StartOfDay(Local("2026-10-25T23:59:59.999999"));
    EXPECT_EQ(berlin.ToUtc(autumn + days(1)) - berlin.ToUtc(autumn), hours(25));
    // 24 real hours after the start of the 25-hour day is still the same day.
    EXPECT_EQ(IClock::CalendarDaysBetween(autumn, berlin.ToLocal(berlin.ToUtc(autumn) + hours(24))),
              0);

    const struct {
        const char* a;
        const char* b;
        int days;
    } rows[] = {
        {"2026-03-29T00:00:00", "2026-03-29T23:59:59", 0},
        {"2026-03-28T23:59:59", "2026-03-29T00:00:00", 1},
        {"2026-03-29T00:00:00", "2026-03-28T23:59:59", -1},
        {"2026-10-24T12:00:00", "2026-10-26T01:00:00", 2},
        {"2024-02-28T10:00:00", "2024-03-01T09:00:00", 2},  // leap day
        {"2026-12-31T23:00:00", "2027-01-01T01:00:00", 1},
        {"0001-01-01T00:00:00", "0001-01-02T00:00:00", 1},
    };
    // Only the dates count, not the time between: one second across midnight is a day, 37 hours
    // across two midnights are two. The result is negative when the second date is the earlier
    // one.
    for (const auto& r : rows) {
        EXPECT_EQ(IClock::CalendarDaysBetween(Local(r.a), Local(r.b)), r.days) << r.a << " " << r.b;
    }
}

TEST(ClockTest, IsoTextRoundTrips) {
    for (const char* text : {"2026-12-25T10:00:00", "0001-01-01T00:00:00", "9999-12-31T23:59:59",
                             "2024-02-29T12:34:56.5", "2026-01-02T03:04:05.000001",
                             "1970-01-01T00:00:00.123456", "1969-12-31T23:59:59.9"}) {
        // These texts are already in the form the formatter writes: at most six digits of
        // fraction, no zeros at its end, and no point without a fraction. The ones before 1970
        // have a negative count since the epoch.
        EXPECT_EQ(FormatLocalIso(Local(text)), text);
    }
    LocalTime t;
    ASSERT_TRUE(ParseLocalIso("2026-01-02T03:04:05.1234567", t));  // seven digits: drops the last
    EXPECT_EQ(FormatLocalIso(t), "2026-01-02T03:04:05.123456");
    ASSERT_TRUE(ParseLocalIso("2026-01-02T03:04:05.100", t));
    EXPECT_EQ(FormatLocalIso(t), "2026-01-02T03:04:05.1");

    const LocalTime before = Local("2000-01-01T00:00:00");
    for (const char* bad :
         {"", "2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-00-10T00:00:00",
          "2026-01-01T24:00:00", "2026-01-01T00:60:00", "2026-01-01T00:00:60", "2026-1-01T00:00:00",
          "2026-01-01 00:00:00", "2026-01-01T00:00:00Z", "2026-01-01T00:00:00+01:00",
          "2026-01-01T00:00:00.", "2026-01-01T00:00", "x"}) {
        // Reset for each text, so the comparison below shows that a failed parse leaves its output
        // untouched.
        t = before;
        EXPECT_FALSE(ParseLocalIso(bad, t)) << bad;
        EXPECT_EQ(t, before) << bad;
    }
}

TEST(ClockTest, UnknownZoneFallsBackToUtcWithAnError) {
    // The capture must exist before the clock, since the first error is logged while the clock is
    // being built.
    test::LogCapture log;
    TestClock clock(Utc("2026-06-01T12:00:00"), "Mars/Olympus_Mons");
    EXPECT_EQ(clock.TimeZoneName(), "UTC");
    EXPECT_EQ(FormatLocalIso(clock.LocalNow()), "2026-06-01T12:00:00");
    // A real zone comes first, so that UTC afterwards proves a fallback and not just the zone that
    // was set before.
    clock.SetZone("Europe/Berlin");
    clock.SetZone("Not/AZone");
    EXPECT_EQ(clock.TimeZoneName(), "UTC");
    EXPECT_TRUE(log.Has(LogLevel::Error, {"Mars/Olympus_Mons"}));
    EXPECT_TRUE(log.Has(LogLevel::Error, {"Not/AZone"}));
    EXPECT_TRUE(IsKnownTimeZone("America/New_York"));
    EXPECT_FALSE(IsKnownTimeZone(""));
}

// Sets TZ for one scope and puts the former state back at its end. The variable belongs to the
// whole process, so a value left behind would reach the tests that run later.
class ScopedTz {
  public:
    explicit ScopedTz(const char* value) {
        // Copied before setenv runs, because the text getenv points to may be changed by it.
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        ::setenv("TZ", value, 1);
    }
    ~ScopedTz() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
    }

  private:
    // Empty when TZ was not set at all. The destructor then removes the variable, which is not the
    // same as setting it to empty text.
    std::optional<std::string> old_;
};

TEST(ClockTest, SystemClockTakesTheZoneFromTz) {
    {
        ScopedTz tz("America/New_York");
        EXPECT_EQ(CreateSystemClock()->TimeZoneName(), "America/New_York");
    }
    {
        // TZ may carry a leading colon, which is not part of the zone's name and must be dropped.
        ScopedTz tz(":Europe/Berlin");
        EXPECT_EQ(CreateSystemClock()->TimeZoneName(), "Europe/Berlin");
    }
    {
        // Not a zone name: the system's own zone (or UTC) is used instead.
        ScopedTz tz("Nowhere/Land");
        const auto clock = CreateSystemClock();
        EXPECT_NE(clock->TimeZoneName(), "Nowhere/Land");
        EXPECT_TRUE(IsKnownTimeZone(clock->TimeZoneName()) || clock->TimeZoneName() == "UTC");
    }
    const auto clock = CreateSystemClock();
    // Cut to microseconds, the finest step the clock's times are compared in. The two readings are
    // not taken together, so a few seconds either way are allowed.
    const auto now = floor<microseconds>(system_clock::now());
    EXPECT_LT(abs(clock->UtcNow() - now), seconds(5));
}

}  // namespace
}  // namespace bh
