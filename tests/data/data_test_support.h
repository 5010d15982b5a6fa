// Fakes and helpers shared by the data tests: an in-memory preference store that counts writes,
// a counting persistence service, recording seams and a clock set in a zone.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "data/data_persistence_service.h"
#include "data/data_seams.h"
#include "data/game_data_dto.h"
#include "platform/clock.h"
#include "platform/prefs.h"

namespace bh::test {

// Each kind of value has its own map, so a key can hold a text and a number at once, and a getter
// returns the fallback when the key holds only another kind. Tests fill the public maps directly
// to set up stored values without raising the write count.
class MapPreferenceStore : public IPreferenceStore {
  public:
    bool HasKey(const std::string& key) const override {
        return strings.count(key) || ints.count(key) || floats.count(key);
    }
    // Erases the key from all three maps, since it may be present in more than one. Deletes are
    // not counted in writes.
    void DeleteKey(const std::string& key) override {
        strings.erase(key);
        ints.erase(key);
        floats.erase(key);
    }
    void DeleteAll() override {
        strings.clear();
        ints.clear();
        floats.clear();
    }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        auto it = strings.find(key);
        return it == strings.end() ? fallback : it->second;
    }
    int GetInt(const std::string& key, int fallback) const override {
        auto it = ints.find(key);
        return it == ints.end() ? fallback : it->second;
    }
    float GetFloat(const std::string& key, float fallback) const override {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    // Replaces only the text under this key; an int or float stored under the same key stays.
    void SetString(const std::string& key, const std::string& value) override {
        strings[key] = value;
        ++writes;
    }
    void SetInt(const std::string& key, int value) override {
        ints[key] = value;
        ++writes;
    }
    void SetFloat(const std::string& key, float value) override {
        floats[key] = value;
        ++writes;
    }
    // Nothing is buffered, so there is nothing to push out and no way to fail.
    bool Flush() override { return true; }

    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    int writes = 0;
};

// Hands out a given record and counts saves, keeping the last saved copy.
class CountingPersistence : public IDataPersistenceService<GameDataDto> {
  public:
    // In the initialiser the inner name is the parameter, which hides the member of the same name.
    explicit CountingPersistence(GameDataDto initial) : initial(std::move(initial)) {}
    // Only the newest record is kept in last, while saves counts every call.
    void Save(const GameDataDto& data) override {
        ++saves;
        last = data;
    }
    // Gives a copy of the initial record even after saves; what was saved is not fed back into
    // later loads.
    GameDataDto Load() override { return initial; }

    GameDataDto initial;
    GameDataDto last;
    int saves = 0;
};

// Stores the calls in order, each kind in its own list. Names and rarities arrive as string views
// and are copied into strings, because a view may not outlive the call that passed it.
class RecordingAnalytics : public IDataAnalytics {
  public:
    struct Entry {
        std::string name;
        std::vector<AnalyticsParameter> params;
    };
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) override {
        events.push_back({std::string(name), params});
    }
    void SkinUnlockEvent(const BottleStateData& state, std::string_view skinRarity,
                         std::string_view unlockType) override {
        skinUnlocks.push_back({state, std::string(skinRarity), std::string(unlockType)});
    }
    void LogBottleUnlock(EBottleType type) override { bottleUnlocks.push_back(type); }

    // Event names in call order, without parameters, for tests that compare a whole sequence.
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (const auto& e : events) {
            n.push_back(e.name);
        }
        return n;
    }

    struct SkinUnlock {
        BottleStateData state;
        std::string rarity;
        std::string unlockType;
    };
    std::vector<Entry> events;
    std::vector<SkinUnlock> skinUnlocks;
    std::vector<EBottleType> bottleUnlocks;
};

// Keeps the requested fire times and counts cancels. A cancel does not remove anything from
// prepared, so both histories stay visible.
class RecordingNotifications : public IChallengeNotificationScheduler {
  public:
    void PrepareUnfinishedChallengeNotification(const DateTime& fireTime) override {
        prepared.push_back(fireTime);
    }
    void CancelUnfinishedChallengeNotification() override { ++cancels; }
    std::vector<DateTime> prepared;
    int cancels = 0;
};

class RecordingWorldFlags : public IWorldBuilderFlags {
  public:
    void ForceEqualizeProgress() override { ++raised; }
    int raised = 0;
};

// Builds a wall-clock time with no zone attached. The parts are not range checked, so they must
// form a real date; the casts are there because the chrono month and day types take unsigned
// numbers.
inline LocalTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    return LocalTime{
        local_days{year{y} / month(static_cast<unsigned>(mo)) / day(static_cast<unsigned>(d))}
            .time_since_epoch() +
        hours{h} + minutes{mi} + seconds{s}};
}

// A clock in the given zone showing the given local time.
inline TestClock ClockAt(const std::string& zone, LocalTime local) {
    // The zone is given before SetLocal, because a local time names an instant only within a zone.
    TestClock clock({}, zone);
    clock.SetLocal(local);
    return clock;
}

}  // namespace bh::test

#include <memory>

#include "data/game_data_service.h"

namespace bh::test {

// A facade over a counting persistence fake with recording seams.
class FacadeHarness {
  public:
    // The defaults give an empty record at noon on 1 July 2026 in Berlin, which falls in summer
    // time. The service gets raw pointers to this object's own members, so a harness must stay in
    // place once it is built.
    explicit FacadeHarness(GameDataDto stored = {}, std::string zone = "Europe/Berlin",
                           LocalTime now = Local(2026, 7, 1, 12))
        : clock(ClockAt(zone, now)), persistence(std::move(stored)) {
        GameDataServiceDeps deps;
        deps.clock = &clock;
        deps.prefs = &prefs;
        deps.analytics = &analytics;
        deps.notifications = &notifications;
        deps.worldFlags = &world;
        service = std::make_unique<GameDataService>(persistence, deps);
    }
    // Reference to the service's record, letting a test set up state without going through setters
    // or causing saves.
    GameDataDto& Data() { return service->GetData(); }

    MapPreferenceStore prefs;
    TestClock clock;
    RecordingAnalytics analytics;
    RecordingNotifications notifications;
    RecordingWorldFlags world;
    CountingPersistence persistence;
    // Declared last so that it is destroyed first, while the seams and the persistence fake it was
    // given still exist.
    std::unique_ptr<GameDataService> service;
};

}  // namespace bh::test
