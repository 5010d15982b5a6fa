// The save record's date-time: a calendar date and time of day with 100-nanosecond resolution
// that remembers whether it is device-local, UTC or unspecified, and its stored text form.
//
// Rules: comparisons look at the wall-clock ticks only, never at the kind (a local gate date is
// compared with the local time now). The text form is year-month-dayThh:mm:ss, then a point and
// up to seven fraction digits without trailing zeros when the fraction is not zero, then the
// device's offset (+03:00) for a local time, Z for UTC, nothing for unspecified. Reading a text
// with an offset converts it to the device's local time; results outside years 1 to 9999 are
// clamped to that range.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace bh {

enum class DateTimeKind : uint8_t { Unspecified, Utc, Local };

struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
    // 0001-01-01T00:00:00 to 1970-01-01T00:00:00.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

    int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    static constexpr DateTime MinValue() { return {}; }
    static DateTime FromLocal(LocalTime t);
    static DateTime FromUtc(UtcTime t);
    static DateTime LocalNow(const IClock& clock) { return FromLocal(clock.LocalNow()); }
    // The coming local midnight: today's local date plus one day, 00:00.
    static DateTime NextLocalMidnight(const IClock& clock);
    // Year, month, day, hour, minute, second (and optional 100 ns fraction) of any kind.
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind, int64_t fractionTicks = 0);

    // The wall-clock value as a local time (microseconds, rounded down).
    LocalTime AsLocalTime() const;

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.Ticks == b.Ticks && a.Kind == b.Kind;
    }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.Ticks <=> b.Ticks;
    }
};

// The stored text form (without quotes). A local time takes the offset the clock's zone has at
// that wall-clock time.
std::string FormatDateTime(const DateTime& value, const IClock& clock);
void AppendDateTime(std::string& out, const DateTime& value, const IClock& clock);
// False when the text is not of the form above.
bool ParseDateTime(std::string_view text, const IClock& clock, DateTime& out);

}  // namespace bh
