// The clock's zone arithmetic over the time-zone database.
#include "platform/clock.h"

#include <cstdio>

#include <date/tz.h>

namespace bh {

namespace {
const date::time_zone* Zone(const std::string& name) {
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return date::locate_zone("UTC");
    }
}
}  // namespace

LocalTime IClock::ToLocal(UtcTime utc) const {
    const auto* zone = Zone(TimeZoneName());
    auto info = zone->get_info(date::sys_seconds{std::chrono::floor<std::chrono::seconds>(utc)});
    return LocalTime{utc.time_since_epoch() + info.offset};
}

UtcTime IClock::ToUtc(LocalTime local) const {
    const auto* zone = Zone(TimeZoneName());
    auto secs = std::chrono::floor<std::chrono::seconds>(local);
    auto info = zone->get_info(date::local_seconds{secs.time_since_epoch()});
    std::chrono::seconds offset = info.first.offset;
    if (info.result == date::local_info::nonexistent) {
        // Inside a skipped hour: the instant after the gap.
        return UtcTime{info.second.begin.time_since_epoch()};
    }
    return UtcTime{local.time_since_epoch() - offset};
}

LocalTime IClock::StartOfDay(LocalTime t) {
    return std::chrono::floor<std::chrono::days>(t);
}

int IClock::CalendarDaysBetween(LocalTime a, LocalTime b) {
    return static_cast<int>(
        (std::chrono::floor<std::chrono::days>(b) - std::chrono::floor<std::chrono::days>(a))
            .count());
}

std::string FormatLocalIso(LocalTime t) {
    auto day = std::chrono::floor<std::chrono::days>(t);
    std::chrono::year_month_day ymd{day};
    std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(t - day)};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

bool ParseLocalIso(const std::string& text, LocalTime& out) {
    int y, mo, d, h, mi, s;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) {
        return false;
    }
    std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month(mo),
                                    std::chrono::day(d)};
    if (!ymd.ok()) {
        return false;
    }
    out = LocalTime{std::chrono::local_days{ymd}.time_since_epoch() + std::chrono::hours{h} +
                    std::chrono::minutes{mi} + std::chrono::seconds{s}};
    return true;
}

}  // namespace bh
