// The device's clock and calendar: UTC now, local now in the device's time zone, and the
// conversions calendar rules need. Local-time arithmetic goes through the zone, so a day that is
// 23 or 25 hours long across a daylight-saving change is still one calendar day.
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

// A clock tests and scripts set: time and zone are fixed until changed.
class TestClock : public IClock {
  public:
    explicit TestClock(UtcTime now = {}, std::string zone = "UTC")
        : now_(now), zone_(std::move(zone)) {}
    UtcTime UtcNow() const override { return now_; }
    std::string TimeZoneName() const override { return zone_; }
    void Set(UtcTime now) { now_ = now; }
    void SetLocal(LocalTime local) { now_ = ToUtc(local); }
    void Advance(std::chrono::microseconds d) { now_ += d; }
    void SetZone(std::string zone) { zone_ = std::move(zone); }

  private:
    UtcTime now_;
    std::string zone_;
};

// ISO 8601 helpers: "2026-12-25T10:00:00" (local, no zone) and back.
std::string FormatLocalIso(LocalTime t);
bool ParseLocalIso(const std::string& text, LocalTime& out);

}  // namespace bh
