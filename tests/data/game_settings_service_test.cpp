/*
 * Checks through the facade that settings setters change the record and save it, with the sound
 * event raised between those two steps.
 */
#include "data/game_settings_service.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace bh {
namespace {

TEST(GameSettingsServiceTest, SoundListenerSeesTheNewValueBeforeTheSave) {
    test::FacadeHarness h;
    auto& settings = h.service->GameSettingsService();
    std::vector<std::pair<bool, int>> seen;
    // Each pair holds whether the record already had the new value and how many saves had
    // happened. {true, 0} then {true, 1} means that both events came after the change but before
    // their own save.
    ScopedConnection c = settings.OnSoundStateChanged().Add(
        [&](bool on) { seen.emplace_back(h.Data().SoundIsOn == on, h.persistence.saves); });
    settings.SetSoundIsOn(false);
    settings.SetSoundIsOn(false);  // the same value still raises and saves
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 0}, {true, 1}}));
    EXPECT_EQ(h.persistence.saves, 2);
}

TEST(GameSettingsServiceTest, RateUsCountersAreWrittenThroughTheFacet) {
    test::FacadeHarness h;
    auto& settings = h.service->GameSettingsService();
    // The setter stores the number it is given, so the caller does the counting.
    settings.SetRateUsShown(settings.RateUsShown() + 1);
    DateTime now = DateTime::LocalNow(h.clock);
    settings.SetLastTimeRateUsRequested(now);
    EXPECT_EQ(h.persistence.last.RateUsShown, 1);
    EXPECT_EQ(h.persistence.last.LastTimeRateUsRequested, now);
}

}  // namespace
}  // namespace bh
