/*
 * Takes the rating window through showing, choosing stars and closing, and checks what it reports
 * and stores. Choosing a star enables the rate button; rating then hides the window, sends the
 * result to analytics, marks the game as rated and, for five stars only, opens an address through
 * the system bridge. Closing by the exit button sends a result of 0 and marks nothing. Analytics
 * and the bridge are recording fakes, bound before the window is built.
 */
#include "ui/RateUsScreen.h"

#include <gtest/gtest.h>

#include "app/startup_world.h"
#include "data/game_data_service.h"
#include "platform/fake_os_bridge.h"
#include "platform/recording_analytics.h"
#include "platform/ui.h"
#include "ui/RateUsStar.h"

namespace bh {
namespace {

using test::FakeOsBridge;

using test::RecordingAnalyticsSdk;

struct RateUsScreenTest : ::testing::Test {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    TestClock clock{UtcTime{}, "UTC"};
    // The store lives in memory and is new for each test, so the rated flags start unset.
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    Container container{engine.GetScene()};
    std::unique_ptr<DefaultServicesInstaller> installer;
    RecordingAnalyticsSdk analytics;
    FakeOsBridge os;
    RateUsScreen* window = nullptr;
    std::vector<bool> states;
    Connection stateConnection;

    void SetUp() override {
        engine.GetScene().SetContainer(&container);
        container.BindInstance<IPreferenceStore>(*prefs);
        container.BindInstance<IClock>(clock);
        DefaultServicesInstallerDeps deps;
        deps.prefs = prefs.get();
        deps.clock = &clock;
        installer = std::make_unique<DefaultServicesInstaller>(deps);
        installer->InstallBindings(container);
        container.BindInstance<IAnalyticsSdk>(analytics);
        container.BindInstance<IOperatingSystemBridge>(os);
        GameObject& canvas = CreateUiObject(engine.GetScene(), "Canvas", nullptr);
        canvas.AddComponent<Canvas>();
        // Built through the container, after the services above are bound, so that the window can
        // find them.
        GameObject& root = container.InstantiateWith(BuildRateUsScreen, &canvas.transform());
        window = root.GetComponent<RateUsScreen>();
        // StateChanged belongs to the class and not to this window, so the test subscribes without
        // an instance; true means shown and false hidden.
        stateConnection = RateUsScreen::StateChanged.Add([this](bool on) { states.push_back(on); });
    }
    void TearDown() override {
        // Objects waiting for destruction are finished first, while the static state they may use
        // is still in place.
        engine.GetScene().FlushDestroyed();
        DefaultServicesInstaller::ResetStatics();
    }
    IGameDataService& Data() { return container.Resolve<IGameDataService>(); }
    RateUsStar& Star(int i) { return *window->starButtons[size_t(i)].Get(); }
    Button& Rate() { return *window->rateButton.Get(); }
    // Reads the newest event, so at least one must have been sent. The parameters are taken by
    // position, and a change in their order fails here.
    int LastResult() {
        const auto& params = analytics.events.back().second;
        EXPECT_EQ(analytics.events.back().first, "rate_us");
        EXPECT_EQ(params[0].name, "ab_group");
        EXPECT_EQ(params[1].name, "rate_result");
        return int(std::get<int64_t>(params[1].value));
    }
};

TEST_F(RateUsScreenTest, FourStarsRateWithoutTheStoreAndFiveOpenIt) {
    struct Row {
        int star;  // index, 0-based
        bool store;
    };
    // Both rows share the same settings. Four stars go first because Rated5Stars, once set by the
    // five-star row, could still be set in the other.
    for (Row r : {Row{3, false}, Row{4, true}}) {
        os.opened.clear();
        window->Show();
        EXPECT_TRUE(window->chooseStarsText->ActiveSelf());
        EXPECT_FALSE(Rate().Interactable());
        Star(r.star).starButton->OnClick();
        EXPECT_TRUE(Rate().Interactable());
        EXPECT_FALSE(window->chooseStarsText->ActiveSelf());
        for (int i = 0; i < 5; ++i) {
            // Choosing a star selects it and those before it: index 3 lights stars 0 to 3, which
            // is reported as 4.
            EXPECT_EQ(Star(i).IsSelected(), i <= r.star) << i;
        }
        Rate().OnClick();
        EXPECT_FALSE(window->IsShown());
        EXPECT_EQ(LastResult(), r.star + 1);
        EXPECT_TRUE(Data().GameSettingsService().RatedAlready());
        EXPECT_EQ(Data().GameSettingsService().Rated5Stars(), r.store);
        EXPECT_EQ(os.opened.size(), r.store ? 1u : 0u);
        // The stars are reset for the next showing.
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(Star(i).IsSelected());
        }
    }
    // Two showings give exactly two pairs, so neither showing nor hiding is announced twice.
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
}

TEST_F(RateUsScreenTest, ClosingWithoutAChoiceSendsZeroAndMarksNothing) {
    window->Show();
    window->exitBtn->OnClick();
    EXPECT_FALSE(window->IsShown());
    // Leaving without a choice is still reported, with 0, which no star can give.
    EXPECT_EQ(LastResult(), 0);
    EXPECT_FALSE(Data().GameSettingsService().RatedAlready());
    EXPECT_FALSE(Data().GameSettingsService().Rated5Stars());
    EXPECT_TRUE(os.opened.empty());
}

}  // namespace
}  // namespace bh
