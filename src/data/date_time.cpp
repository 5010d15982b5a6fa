/*
 * Builds DateTime values from clock times or calendar parts and converts them to and from their
 * stored text. A DateTime counts 100 ns ticks from year 1, while the chrono types used here count
 * microseconds from 1970, so a pair of converters links the two and the last tick digit is carried
 * apart. The clock supplies the zone rules, both for the offset written after a local time and for
 * turning a time read with an offset into local time.
 */
#include "data/date_time.h"

#include <algorithm>
#include <chrono>

namespace bh {

namespace {

using std::chrono::microseconds;

constexpr int64_t kTicksPerMicro = 10;

int64_t Clamp(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks);
}

// Rounds down where plain division rounds towards zero, which matters for times before 1970. For
// -1 tick over 10, q is 0 with a remainder of -1, so the result is -1 and MicrosOf is left with 9
// ticks, never a negative count.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Microseconds since 1970 for a tick count, and the ticks left below one microsecond.
microseconds MicrosOf(int64_t ticks, int64_t& remainder) {
    int64_t rel = ticks - DateTime::kUnixEpochTicks;
    int64_t us = FloorDiv(rel, kTicksPerMicro);
    remainder = rel - us * kTicksPerMicro;
    return microseconds{us};
}

// Undoes MicrosOf except for its remainder, which the caller has to add back. The result is not
// clamped.
int64_t TicksOf(microseconds sinceEpoch) {
    return sinceEpoch.count() * kTicksPerMicro + DateTime::kUnixEpochTicks;
}

// Offset of the clock's zone at a local wall-clock time, in minutes.
int OffsetMinutes(int64_t localTicks, const IClock& clock) {
    int64_t rem = 0;
    LocalTime local{MicrosOf(localTicks, rem)};
    UtcTime utc = clock.ToUtc(local);
    // Both values count from the same epoch on their own scale, so the difference is the offset:
    // local 12:00 against 09:00 UTC gives 180, and a zone behind UTC gives a negative number.
    auto diff = local.time_since_epoch() - utc.time_since_epoch();
    return static_cast<int>(std::chrono::floor<std::chrono::minutes>(diff).count());
}

bool Digits(std::string_view s, size_t pos, size_t n, int& out) {
    // Tested before any character is read, so a short text fails instead of being indexed past its
    // end. On failure out stays untouched.
    if (pos + n > s.size()) {
        return false;
    }
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

DateTime DateTime::FromLocal(LocalTime t) {
    return {Clamp(TicksOf(t.time_since_epoch())), DateTimeKind::Local};
}

DateTime DateTime::FromUtc(UtcTime t) {
    return {Clamp(TicksOf(t.time_since_epoch())), DateTimeKind::Utc};
}

DateTime DateTime::NextLocalMidnight(const IClock& clock) {
    LocalTime start = IClock::StartOfDay(clock.LocalNow());
    // The day is added on the local scale, so the result reads 00:00 even when a clock change
    // makes the day 23 or 25 hours long.
    return FromLocal(start + std::chrono::days{1});
}

// Does not check the parts; ParseDateTime does that before calling. 1970-01-02 00:00:01 becomes
// one day plus 10,000,000 ticks after kUnixEpochTicks.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind, int64_t fractionTicks) {
    std::chrono::year_month_day ymd{std::chrono::year{year},
                                    std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
    auto days = std::chrono::sys_days{ymd}.time_since_epoch().count();
    int64_t ticks = days * kTicksPerDay + DateTime::kUnixEpochTicks +
                    (int64_t{hour} * 3600 + minute * 60 + second) * kTicksPerSecond + fractionTicks;
    return {Clamp(ticks), kind};
}

LocalTime DateTime::AsLocalTime() const {
    int64_t rem = 0;
    return LocalTime{MicrosOf(Ticks, rem)};
}

namespace {

// v with at least `width` characters, zeros after any sign, as printf's "%0*d" writes it. The
// record is written on every save, and a formatted print costs more than the rest of a date.
void AppendPadded(std::string& out, int64_t v, int width) {
    char digits[24];
    int n = 0;
    const bool negative = v < 0;
    // Negated as unsigned, because negating the smallest int64_t as a signed value would overflow.
    uint64_t u = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative) {
        out.push_back('-');
        // The sign takes up one place of the width: -5 at width 3 gives -05.
        --width;
    }
    for (int i = n; i < width; ++i) {
        out.push_back('0');
    }
    while (n > 0) {
        out.push_back(digits[--n]);
    }
}

}  // namespace

void AppendDateTime(std::string& out, const DateTime& value, const IClock& clock) {
    // Ticks is a public field and may hold anything; clamping keeps the year within 1 to 9999, so
    // it fits its four digits.
    int64_t ticks = Clamp(value.Ticks);
    int64_t dayIndex = ticks / DateTime::kTicksPerDay;
    int64_t inDay = ticks % DateTime::kTicksPerDay;
    // 719'162 is kUnixEpochTicks / kTicksPerDay, the days from 0001-01-01 to 1970-01-01.
    std::chrono::sys_days day{std::chrono::days{dayIndex - 719'162}};
    std::chrono::year_month_day ymd{day};
    int64_t secs = inDay / DateTime::kTicksPerSecond;
    int64_t frac = inDay % DateTime::kTicksPerSecond;
    AppendPadded(out, static_cast<int>(ymd.year()), 4);
    out.push_back('-');
    AppendPadded(out, static_cast<unsigned>(ymd.month()), 2);
    out.push_back('-');
    AppendPadded(out, static_cast<unsigned>(ymd.day()), 2);
    out.push_back('T');
    AppendPadded(out, secs / 3600, 2);
    out.push_back(':');
    AppendPadded(out, secs / 60 % 60, 2);
    out.push_back(':');
    AppendPadded(out, secs % 60, 2);
    if (frac != 0) {
        // Seven digits of ticks without their trailing zeros.
        char digits[7];
        // Filled from the right so that leading zeros survive: 500,000 ticks become 0500000 and
        // are then trimmed to .05.
        for (int i = 6; i >= 0; --i) {
            digits[i] = char('0' + frac % 10);
            frac /= 10;
        }
        size_t len = 7;
        while (len > 0 && digits[len - 1] == '0') {
            --len;
        }
        out.push_back('.');
        out.append(digits, len);
    }
    if (value.Kind == DateTimeKind::Utc) {
        out.push_back('Z');
    } else if (value.Kind == DateTimeKind::Local) {
        int offset = OffsetMinutes(ticks, clock);
        out.push_back(offset < 0 ? '-' : '+');
        // The sign is already written, so hours and minutes are split from the magnitude: -210
        // gives -03:30.
        int a = offset < 0 ? -offset : offset;
        AppendPadded(out, a / 60, 2);
        out.push_back(':');
        AppendPadded(out, a % 60, 2);
    }
}

std::string FormatDateTime(const DateTime& value, const IClock& clock) {
    std::string s;
    AppendDateTime(s, value, clock);
    return s;
}

bool ParseDateTime(std::string_view s, const IClock& clock, DateTime& out) {
    int y, mo, d, h, mi, sec;
    // The length test has to stand before the first s[4], since the separators are indexed
    // directly.
    if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) ||
        s[7] != '-' || !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) ||
        s[13] != ':' || !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, sec)) {
        return false;
    }
    std::chrono::year_month_day ymd{std::chrono::year{y},
                                    std::chrono::month{static_cast<unsigned>(mo)},
                                    std::chrono::day{static_cast<unsigned>(d)}};
    // ok() refuses dates such as 30 February; year 0 is refused because ticks start at year 1.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || sec > 59) {
        return false;
    }
    size_t pos = 19;
    int64_t frac = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        size_t count = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // An eighth digit would be finer than one tick, so the text is refused rather than
            // rounded.
            if (count == 7) {
                return false;
            }
            frac = frac * 10 + (s[pos] - '0');
            ++count;
            ++pos;
        }
        if (count == 0) {
            return false;
        }
        // Scales a short fraction to ticks: .5 is read as 5 and six more steps make it 5,000,000.
        for (size_t i = count; i < 7; ++i) {
            frac *= 10;
        }
    }
    DateTime wall = DateTime::FromParts(y, mo, d, h, mi, sec, DateTimeKind::Unspecified, frac);
    if (pos == s.size()) {
        out = wall;
        return true;
    }
    if (s[pos] == 'Z' && pos + 1 == s.size()) {
        out = {wall.Ticks, DateTimeKind::Utc};
        return true;
    }
    int oh, om;
    // Requiring exactly six characters keeps s[pos + 3] inside the text and refuses anything after
    // the offset.
    if ((s[pos] != '+' && s[pos] != '-') || pos + 6 != s.size() || !Digits(s, pos + 1, 2, oh) ||
        s[pos + 3] != ':' || !Digits(s, pos + 4, 2, om) || oh > 14 || om > 59) {
        return false;
    }
    int64_t offsetTicks = (int64_t{oh} * 60 + om) * 60 * DateTime::kTicksPerSecond;
    // 12:00 with +03:00 is 09:00 UTC. Near the limits this may leave the valid range; only the
    // final local value is clamped.
    int64_t utcTicks = s[pos] == '+' ? wall.Ticks - offsetTicks : wall.Ticks + offsetTicks;
    int64_t rem = 0;
    UtcTime utc{MicrosOf(utcTicks, rem)};
    LocalTime local = clock.ToLocal(utc);
    // Adds back the ticks below one microsecond, which the trip through the clock cannot hold.
    out = {Clamp(TicksOf(local.time_since_epoch()) + rem), DateTimeKind::Local};
    return true;
}

}  // namespace bh
