/*
 * Checks that installing the default services binds them in a container and publishes the same
 * objects through static accessors. The data service accessor is null before InstallBindings, and
 * both service accessors are null again after ResetStatics.
 */
#include "data/default_services_installer.h"

#include <gtest/gtest.h>

#include "data_test_support.h"
#include "platform/container.h"
#include "platform/probe.h"

namespace bh {
namespace {

class DefaultServicesInstallerTest : public ::testing::Test, protected test::SceneHarness {
  protected:
    // Cleaning up in the destructor also covers a test that stops at a fatal assertion, so the
    // statics do not leak into the next one.
    ~DefaultServicesInstallerTest() override { DefaultServicesInstaller::ResetStatics(); }

    test::MapPreferenceStore prefs;
    TestClock clock = test::ClockAt("Europe/Berlin", test::Local(2026, 7, 1, 12));
    Container container{scene};
};

TEST_F(DefaultServicesInstallerTest, BindsTheServicesAndKeepsTheStatics) {
    DefaultServicesInstaller installer({&prefs, &clock});
    EXPECT_EQ(DefaultServicesInstaller::GameDataServiceInstance(), nullptr);
    installer.InstallBindings(container);

    EXPECT_EQ(&container.Resolve<IInitializable>(), &installer);
    auto& persistence = container.Resolve<IDataPersistenceService<GameDataDto>>();
    // Addresses are compared because an equal but separate instance would not share state with the
    // installer's.
    EXPECT_EQ(&persistence, installer.PersistenceService());
    EXPECT_EQ(installer.PersistenceService()->Key(), "GameDataService.GameDataDto_save_v001");
    auto& data = container.Resolve<IGameDataService>();
    EXPECT_EQ(&data, DefaultServicesInstaller::GameDataServiceInstance());
    EXPECT_EQ(&data.PersistenceService(), &persistence);
    EXPECT_EQ(&container.Resolve<IRewardService>(),
              DefaultServicesInstaller::RewardServiceInstance());
    // Binding and resolving must not write; storage is touched once SaveAll runs.
    EXPECT_EQ(prefs.writes, 0);

    data.SaveAll();
    EXPECT_TRUE(prefs.HasKey("GameDataService.GameDataDto_save_v001"));

    DefaultServicesInstaller::ResetStatics();
    EXPECT_EQ(DefaultServicesInstaller::GameDataServiceInstance(), nullptr);
    EXPECT_EQ(DefaultServicesInstaller::RewardServiceInstance(), nullptr);
}

}  // namespace
}  // namespace bh
