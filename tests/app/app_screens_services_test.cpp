// The screens' seam in the running game: the remote configuration is pending until the fetch
// ends (the menus wait for it) and then gives the values the server sent; the settings open
// the privacy window and, once the first layer was answered, the consent platform's layer.
#include "app/app_screens_services.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "app/startup_world.h"
#include "platform/clock.h"
#include "platform/container.h"

namespace bh {
namespace {

struct ScreensServicesRun : ::testing::Test {
    test::TempDir dir{"bh_screens_services"};
    std::unique_ptr<GameApp> app;

    void Start() {
        AppOptions options;
        options.headless = true;
        options.dataDir = dir.path.string();
        app = std::make_unique<GameApp>(options, std::make_unique<TestClock>());
        ASSERT_EQ(app->Init(), "");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame(1.0 / 60.0);
        }
    }
    IScreensServices& Services() { return app->GetContainer().Resolve<IScreensServices>(); }
    bool Click(const char* path) { return app->ClickByPath(path, 0); }
};

TEST_F(ScreensServicesRun, RemoteConfigurationIsPendingUntilTheFetchEnds) {
    std::ofstream(dir.path / "services.json") << R"({"analytics": {"fetchFrames": 120}})";
    std::ofstream(dir.path / "remote_config.json") << R"({"extra_reward_chance": 0.5})";
    Start();
    double chance = 0;
    Frames(30);
    EXPECT_FALSE(Services().RemoteConfigFetched());
    EXPECT_FALSE(Services().TryGetRemoteDouble("extra_reward_chance", chance));
    Frames(300);
    EXPECT_TRUE(Services().RemoteConfigFetched());
    ASSERT_TRUE(Services().TryGetRemoteDouble("extra_reward_chance", chance));
    EXPECT_DOUBLE_EQ(chance, 0.5);
    EXPECT_FALSE(Services().TryGetRemoteDouble("no_such_key", chance));
}

TEST_F(ScreensServicesRun, TheSettingsOpenThePrivacyWindowAndTheConsentPlatformsLayer) {
    Start();
    Frames(2);
    EXPECT_FALSE(Services().NeedShowCmpButton());  // the platform is not ready yet
    ASSERT_TRUE(Click("PrivacyWindow/AcceptButton"));
    for (int i = 0; i < 600 && !app->GetEngine().GetScene().Find("ConsentLayer/AcceptButton");
         ++i) {
        Frames(1);
    }
    ASSERT_TRUE(Click("ConsentLayer/AcceptButton"));
    Frames(10);
    EXPECT_TRUE(Services().NeedShowCmpButton());

    Services().ShowGdprWindow();
    Frames(1);
    EXPECT_NE(app->GetEngine().GetScene().Find("PrivacyWindow/AcceptButton"), nullptr);
    ASSERT_TRUE(Click("PrivacyWindow/AcceptButton"));
    Frames(2);
    EXPECT_EQ(app->GetEngine().GetScene().Find("PrivacyWindow/AcceptButton"), nullptr);

    Services().ShowCmpFromSettings();
    Frames(2);
    ASSERT_TRUE(Click("ConsentLayer/DenyButton"));
    Frames(5);
    EXPECT_EQ(app->Prefs().GetInt("simcmp", -1), 0);  // the new answer is kept
}

}  // namespace
}  // namespace bh
