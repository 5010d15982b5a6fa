#include "platform/clock.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include <date/date.h>
#include <date/tz.h>

#include "platform/log.h"

namespace bh {
namespace {

using std::chrono::microseconds;

// nullptr when the database does not know the name (or cannot be read at all).
const date::time_zone* LocateZone(const std::string& name) {
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The zone a clock converts with. Looked up once per name; an unknown name converts as UTC and is
// reported once. nullptr stands for UTC when even "UTC" is missing from the database.
const date::time_zone* ZoneFor(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, const date::time_zone*, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second;
    }
    const date::time_zone* zone = LocateZone(name);
    if (!zone) {
        Log::Error("clock: unknown time zone '{}'; using UTC", name);
        zone = LocateZone("UTC");
    }
    cache.emplace(name, zone);
    return zone;
}

std::string ValidZoneOrUtc(std::string zone) {
    if (IsKnownTimeZone(zone)) {
        return zone;
    }
    Log::Error("clock: unknown time zone '{}'; using UTC", zone);
    return "UTC";
}

// TZ when it names a known zone (a leading ':' is allowed), else the system's zone, else UTC.
std::string SystemZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        if (IsKnownTimeZone(name)) {
            return name;
        }
        Log::Warning("clock: TZ='{}' is not a known zone; using the system zone", tz);
    }
    try {
        if (const date::time_zone* zone = date::current_zone()) {
            return std::string(zone->name());
        }
    } catch (const std::exception& e) {
        Log::Warning("clock: the system time zone is unknown ({}); using UTC", e.what());
    }
    return "UTC";
}

class SystemClock final : public IClock {
  public:
    SystemClock() : zone_(SystemZoneName()) {}
    UtcTime UtcNow() const override {
        return std::chrono::floor<microseconds>(std::chrono::system_clock::now());
    }
    microseconds MonotonicNow() const override {
        return std::chrono::duration_cast<microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    std::string TimeZoneName() const override { return zone_; }

  private:
    const std::string zone_;
};

bool ReadDigits(const std::string& text, std::size_t& pos, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++pos) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') {
            return false;
        }
        value = value * 10 + (text[pos] - '0');
    }
    return true;
}

bool Expect(const std::string& text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

bool IsKnownTimeZone(const std::string& name) {
    return LocateZone(name) != nullptr;
}

LocalTime IClock::ToLocal(UtcTime utc) const {
    // The zone of the last conversion on this thread and the span of UTC time around it in which
    // the zone keeps one offset: the game converts "now" several times a frame, and each lookup
    // in the database (the zone by name, then its offset at that instant) costs more than the
    // rest of the conversion. Outside the span, or for another zone, the database answers again.
    struct Kept {
        std::string zoneName;
        const date::time_zone* zone = nullptr;
        bool zoneKnown = false;
        bool spanKnown = false;
        date::sys_seconds begin{};
        date::sys_seconds end{};
        std::chrono::seconds offset{};
    };
    thread_local Kept kept;
    std::string name = TimeZoneName();
    if (!kept.zoneKnown || name != kept.zoneName) {
        kept.zone = ZoneFor(name);
        kept.zoneName = std::move(name);
        kept.zoneKnown = true;
        kept.spanKnown = false;
    }
    if (!kept.zone) {
        return LocalTime{utc.time_since_epoch()};
    }
    const date::sys_seconds at = date::floor<std::chrono::seconds>(utc);
    if (!kept.spanKnown || at < kept.begin || at >= kept.end) {
        const date::sys_info info = kept.zone->get_info(at);
        kept.begin = info.begin;
        kept.end = info.end;
        kept.offset = info.offset;
        kept.spanKnown = true;
    }
    return LocalTime{utc.time_since_epoch() + kept.offset};
}

UtcTime IClock::ToUtc(LocalTime local) const {
    const date::time_zone* zone = ZoneFor(TimeZoneName());
    if (!zone) {
        return UtcTime{local.time_since_epoch()};
    }
    const date::local_time<microseconds> wall{local.time_since_epoch()};
    const date::local_info info = zone->get_info(wall);
    switch (info.result) {
        case date::local_info::nonexistent:
            // Skipped by a change of offset: the instant the change happened, which is the first
            // wall time after the gap.
            return UtcTime{info.first.end};
        case date::local_info::ambiguous:
        case date::local_info::unique:
        default:
            // Repeated wall times take the first offset: the earlier instant.
            return UtcTime{wall.time_since_epoch() - info.first.offset};
    }
}

LocalTime IClock::StartOfDay(LocalTime t) {
    return std::chrono::floor<std::chrono::days>(t);
}

int IClock::CalendarDaysBetween(LocalTime a, LocalTime b) {
    return static_cast<int>(
        (std::chrono::floor<std::chrono::days>(b) - std::chrono::floor<std::chrono::days>(a))
            .count());
}

std::unique_ptr<IClock> CreateSystemClock() {
    return std::make_unique<SystemClock>();
}

TestClock::TestClock(UtcTime now, std::string zone)
    : now_(now), zone_(ValidZoneOrUtc(std::move(zone))) {}

void TestClock::SetZone(std::string zone) {
    zone_ = ValidZoneOrUtc(std::move(zone));
}

std::string FormatLocalIso(LocalTime t) {
    const date::local_time<microseconds> wall{t.time_since_epoch()};
    const auto day = date::floor<date::days>(wall);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<microseconds> hms{wall - day};
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(ymd.year()),
                                  unsigned(ymd.month()), unsigned(ymd.day()), hms.hours().count(),
                                  hms.minutes().count(), hms.seconds().count());
    if (auto us = hms.subseconds().count(); us != 0) {
        std::string frac = fmt::format("{:06}", us);
        frac.erase(frac.find_last_not_of('0') + 1);
        out += '.';
        out += frac;
    }
    return out;
}

bool ParseLocalIso(const std::string& text, LocalTime& out) {
    std::size_t pos = 0;
    int y, mo, d, h, mi, s;
    if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s)) {
        return false;
    }
    long long us = 0;
    if (Expect(text, pos, '.')) {
        const std::size_t first = pos;
        long long scale = 100000;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            us += (text[pos] - '0') * scale;
            scale /= 10;
        }
        if (pos == first) {
            return false;
        }
    }
    if (pos != text.size() || h > 23 || mi > 59 || s > 59) {
        return false;
    }
    const date::year_month_day ymd{date::year{y}, date::month(static_cast<unsigned>(mo)),
                                   date::day(static_cast<unsigned>(d))};
    if (!ymd.ok()) {
        return false;
    }
    const auto wall = date::local_days{ymd} + std::chrono::hours{h} + std::chrono::minutes{mi} +
                      std::chrono::seconds{s} + microseconds{us};
    out = LocalTime{std::chrono::duration_cast<microseconds>(wall.time_since_epoch())};
    return true;
}

}  // namespace bh
