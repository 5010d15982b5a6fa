// The device's clock and calendar: UTC now, local now in the device's time zone, and the
// conversions calendar rules need. Local-time arithmetic goes through the zone, so a day that is
// 23 or 25 hours long across a daylight-saving change is still one calendar day.
//
// Rules: zones are IANA names read from the system's zone database (/usr/share/zoneinfo). A zone
// name that is not known is replaced by "UTC" with a logged error; nothing here throws. Calendar
// rules use local time; durations that must not run backwards use a monotonic clock instead.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace bh {

// A local wall-clock time (no zone attached), in whole microseconds.
using LocalTime = std::chrono::local_time<std::chrono::microseconds>;
using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

class IClock {
  public:
    virtual ~IClock() = default;
    virtual UtcTime UtcNow() const = 0;
    // A clock that only runs forwards and that a change of the wall clock does not move, for
    // durations (its zero is arbitrary).
    virtual std::chrono::microseconds MonotonicNow() const = 0;
    // The IANA name of the device's zone ("Europe/Berlin"); "UTC" when unknown.
    virtual std::string TimeZoneName() const = 0;

    LocalTime LocalNow() const { return ToLocal(UtcNow()); }
    LocalTime ToLocal(UtcTime utc) const;
    // A local time that does not exist (skipped by a DST change) maps to the instant after the
    // gap; an ambiguous one (repeated) maps to the earlier instant.
    UtcTime ToUtc(LocalTime local) const;
    // Midnight that starts the local day of t.
    static LocalTime StartOfDay(LocalTime t);
    // Whole local calendar days from a to b (negative when b is earlier).
    static int CalendarDaysBetween(LocalTime a, LocalTime b);
};

// The system clock and the system zone (TZ, then /etc/localtime).
std::unique_ptr<IClock> CreateSystemClock();

// A clock tests and scripts set: time and zone are fixed until changed. Advance is time passing
// (the monotonic clock moves with it); Set and SetLocal change the wall clock only, as a player
// setting the device's time does.
class TestClock : public IClock {
  public:
    // An unknown zone name is replaced by "UTC" (logged).
    explicit TestClock(UtcTime now = {}, std::string zone = "UTC");
    UtcTime UtcNow() const override { return now_; }
    std::chrono::microseconds MonotonicNow() const override { return monotonic_; }
    std::string TimeZoneName() const override { return zone_; }
    void Set(UtcTime now) { now_ = now; }
    void SetLocal(LocalTime local) { now_ = ToUtc(local); }
    void Advance(std::chrono::microseconds d) {
        now_ += d;
        if (d.count() > 0) {
            monotonic_ += d;
        }
    }
    void SetZone(std::string zone);

  private:
    UtcTime now_;
    std::chrono::microseconds monotonic_{0};
    std::string zone_;
};

// True when the zone database knows this zone name.
bool IsKnownTimeZone(const std::string& name);

// ISO 8601 helpers: "2026-12-25T10:00:00" (local, no zone) and back. Formatting adds the fraction
// of the second (".25", up to six digits, no trailing zeros) only when it is not zero. Parsing
// takes exactly "YYYY-MM-DDTHH:MM:SS" with an optional fraction of any length (digits past the
// sixth are dropped); anything else, or a date that does not exist, returns false and leaves out
// unchanged.
std::string FormatLocalIso(LocalTime t);
bool ParseLocalIso(const std::string& text, LocalTime& out);

}  // namespace bh
