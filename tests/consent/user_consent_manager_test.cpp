/*
 * Runs the whole consent flow against a simulated platform, network and operating system. A test
 * first sets config, saved keys or its own window, then calls Build and StartFlow, ticks with
 * RunUntil until an object appears or the flow ends, and clicks by path. The key "cons" is written
 * when the privacy window is accepted within the flow, and "conscmp" once the platform's first
 * layer has been answered. Log lines serve as evidence of which branch a step took.
 */
#include "consent/user_consent_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "consent/consent_context.h"
#include "consent/privacy_window.h"
#include "platform/clickable.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/sim/sim_consent_platform.h"
#include "platform/sim/sim_device.h"
#include "platform/sim/sim_hub.h"

namespace bh {
namespace {

// Makes the step that shows the window fail with an exception, to test how the flow handles a
// throwing step.
class ThrowingWindow final : public IPrivacyWindow {
  public:
    void Show(const PrivacyWindowContent&, std::function<void()>) override {
        throw std::runtime_error("window template missing");
    }
    void Close() override {}
};

struct ConsentFlowTest : ::testing::Test {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    Resources resources{Resources::DefaultRoot()};
    SimConfig config;
    std::unique_ptr<SimHub> hub;
    std::unique_ptr<SimOperatingSystem> os;
    std::unique_ptr<SimNetwork> network;
    std::unique_ptr<SimConsentPlatform> platform;
    // Stays null until Build unless a test puts its own window here first.
    std::unique_ptr<IPrivacyWindow> window;
    std::unique_ptr<UserConsentManager> manager;
    test::LogCapture logs;
    bool finished = false;
    // Sampled inside the finish callback. A check made after the flow could not tell whether the
    // log line came before or after the callback.
    bool finishedAfterLogLine = false;
    // Negative until the flow ends, since the engine clock does not give such a value.
    double finishedAt = -1;

    // The manager goes first because it was given raw pointers to the other parts, and the
    // platform goes before the hub it was built on.
    ~ConsentFlowTest() override {
        manager.reset();
        platform.reset();
        hub.reset();
    }

    void Build() {
        config.locale = "en-US";
        hub = std::make_unique<SimHub>(engine, nullptr);
        os = std::make_unique<SimOperatingSystem>(config, *hub);
        network = std::make_unique<SimNetwork>(config, *hub);
        platform = std::make_unique<SimConsentPlatform>(
            config, *hub, std::make_unique<ClickableConsentLayer>(engine.GetScene()));
        // Keeps a window supplied by the test, such as ThrowingWindow, and otherwise creates the
        // clickable one.
        if (!window) {
            window = std::make_unique<ClickablePrivacyWindow>(engine.GetScene(), *os);
        }
        // All of these are non-owning pointers; the fixture keeps ownership and must outlive the
        // manager's use of them.
        UserConsentManagerDeps d;
        d.prefs = prefs.get();
        d.resources = &resources;
        d.platform = platform.get();
        d.network = network.get();
        d.os = os.get();
        d.window = window.get();
        d.scheduler = &engine.Async();
        d.time = &engine.GetTime();
        // This constructor is where a missing settings asset surfaces as an exception, so Build
        // itself can throw.
        manager = std::make_unique<UserConsentManager>(d);
    }
    void StartFlow() {
        manager->StartFlow([this] {
            finished = true;
            finishedAt = engine.GetTime().realtimeSinceStartup;
            finishedAfterLogLine = logs.Contains(LogLevel::Info, "JTK flow finished!");
        });
    }
    bool Exists(const char* path) { return engine.GetScene().Find(path) != nullptr; }
    void Click(const char* path) {
        GameObject* go = engine.GetScene().Find(path);
        // A failed ASSERT returns from Click only; the calling test carries on.
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<IClickable>()->OnClick();
    }
    // Ticks until the condition holds; false after maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
        // The condition is tested before each tick, so one that already holds costs no frame. A
        // condition that is constantly false turns the call into a plain wait of maxFrames ticks.
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            engine.Tick();
        }
        return condition();
    }
};

TEST_F(ConsentFlowTest, FirstRunShowsTheWindowThenTheFirstLayerThenFinishes) {
    Build();
    StartFlow();
    ASSERT_TRUE(RunUntil([&] { return Exists("PrivacyWindow/AcceptButton"); }));
    // The platform becomes ready meanwhile, but its layer waits for the window.
    for (int i = 0; i < 60; ++i) {
        engine.Tick();
    }
    EXPECT_FALSE(Exists("ConsentLayer"));
    EXPECT_FALSE(prefs->HasKey("cons"));
    Click("PrivacyWindow/AcceptButton");
    // The key is already stored when the click returns, with no tick in between.
    EXPECT_EQ(prefs->GetInt("cons"), 1);
    // The layer needs further ticks, because the flow resumes only after the window step has
    // completed.
    ASSERT_TRUE(RunUntil([&] { return Exists("ConsentLayer/AcceptButton"); }));
    EXPECT_FALSE(Exists("PrivacyWindow"));
    EXPECT_FALSE(finished);
    Click("ConsentLayer/AcceptButton");
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_EQ(prefs->GetInt("conscmp"), 1);
    EXPECT_EQ(prefs->GetString("consver"), "5.6.0");
    EXPECT_TRUE(finishedAfterLogLine);
    EXPECT_TRUE(manager->Context().IsGdprShownThisTime());
    EXPECT_TRUE(manager->Context().IsCmpShownThisTime());
    EXPECT_EQ(manager->Context().CmpConsents().size(), size_t(config.consentCount));
    EXPECT_TRUE(manager->NeedShowCmpButton());
}

TEST_F(ConsentFlowTest, SecondRunSkipsTheWindowAndAsksThePlatformAgain) {
    // A stored acceptance is what makes this a second run.
    prefs->SetInt("cons", 1);
    config.consentScenario = "need-not-collect";
    Build();
    StartFlow();
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_FALSE(manager->Context().IsGdprShownThisTime());
    EXPECT_FALSE(manager->Context().IsCmpShownThisTime());
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Found GDPR consent, skip the step."));
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "AttStep is skipped!"));
}

TEST_F(ConsentFlowTest, SecondRunShowsTheFirstLayerWhenThePlatformAsks) {
    prefs->SetInt("cons", 1);
    Build();
    StartFlow();
    ASSERT_TRUE(RunUntil([&] { return Exists("ConsentLayer/DenyButton"); }));
    EXPECT_FALSE(Exists("PrivacyWindow"));
    Click("ConsentLayer/DenyButton");
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    // Denying also stores 1: the key records that the layer was answered, not what the answer was.
    EXPECT_EQ(prefs->GetInt("conscmp"), 1);
}

struct LimitCase {
    const char* scenario;
    bool reachable;
    double seconds;
};

class ConsentPlatformLimitTest : public ConsentFlowTest,
                                 public ::testing::WithParamInterface<LimitCase> {};

// A reachable network with a platform that never becomes ready is waited on for 20 seconds; an
// unreachable network cuts the wait to 5.
TEST_P(ConsentPlatformLimitTest, TheConsentStepGivesUpAtItsLimit) {
    prefs->SetInt("cons", 1);
    config.consentScenario = GetParam().scenario;
    config.reachable = GetParam().reachable;
    Build();
    StartFlow();
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    // The step starts waiting one frame after the flow (the initialisation step's frame).
    EXPECT_NEAR(finishedAt, GetParam().seconds, 0.05);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "CMP step skipped because of timeout."));
}

INSTANTIATE_TEST_SUITE_P(Limits, ConsentPlatformLimitTest,
                         ::testing::Values(LimitCase{"never-ready", true, 20.0},
                                           LimitCase{"must-collect", false, 5.0}));

TEST_F(ConsentFlowTest, PlatformErrorEndsTheStepAtOnce) {
    prefs->SetInt("cons", 1);
    config.consentScenario = "error";
    Build();
    StartFlow();
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    // Far below the 5 and 20 second limits, so the error itself ended the step and not a timeout.
    EXPECT_LT(finishedAt, 1.0);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "CMP initialization error"));
    EXPECT_FALSE(manager->NeedShowCmpButton());
}

TEST_F(ConsentFlowTest, FirstLayerThatCannotBeShownEndsTheFlowWithAnError) {
    prefs->SetInt("cons", 1);
    config.consentScenario = "layer-error";
    Build();
    StartFlow();
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "CMP first layer could not be shown"));
    // No answer was given, so nothing is recorded.
    EXPECT_FALSE(prefs->HasKey("conscmp"));
    // The settings guard is free again: a second request tries once more.
    manager->Run(manager->ShowCmpFromSettings());
    RunUntil([] { return false; }, 5);
    EXPECT_FALSE(logs.Contains(LogLevel::Info, "Another instance of settings is showing"));
    // One error comes from the flow and one from the settings request. Had the guard still been
    // held, the request would have returned early and left only the first.
    EXPECT_EQ(logs.Messages(LogLevel::Error).size(), 2u);
}

TEST_F(ConsentFlowTest, AStepThatThrowsIsLoggedAndTheFlowStillEnds) {
    // Must be set before Build, which creates a window only when none is present.
    window = std::make_unique<ThrowingWindow>();
    config.consentScenario = "need-not-collect";
    Build();
    StartFlow();
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_TRUE(logs.Has(LogLevel::Error, {"GdprStep failed", "window template missing"}));
    // The exception came before any accept, so no consent is stored even though the flow finished.
    EXPECT_FALSE(prefs->HasKey("cons"));
}

TEST_F(ConsentFlowTest, SecondSettingsRequestWhileOneIsOpenReturnsAtOnce) {
    prefs->SetInt("cons", 1);
    prefs->SetInt("conscmp", 1);
    Build();
    EXPECT_FALSE(manager->NeedShowCmpButton());  // no ready status yet
    StartFlow();
    // The stored "conscmp" does not suppress the layer; the platform's status still decides.
    ASSERT_TRUE(RunUntil([&] { return Exists("ConsentLayer"); }));
    Click("ConsentLayer/AcceptButton");
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_TRUE(manager->NeedShowCmpButton());

    manager->Run(manager->ShowCmpFromSettings());
    // Issued while the first request is still in progress, so it only logs the line below and
    // returns.
    manager->Run(manager->ShowCmpFromSettings());
    EXPECT_TRUE(logs.Contains(LogLevel::Info,
                              "Another instance of settings is showing, or preparing to show!"));
    ASSERT_TRUE(RunUntil([&] { return Exists("ConsentLayer"); }));
    Click("ConsentLayer/AcceptButton");
    RunUntil([] { return false; }, 5);
    // Consents are appended, not replaced: one batch from the flow and one from the accepted
    // settings request. The refused request adds none.
    EXPECT_EQ(manager->Context().CmpConsents().size(), size_t(2 * config.consentCount));
}

TEST_F(ConsentFlowTest, WindowFromTheSettingsRecordsNothing) {
    Build();
    bool done = false;
    // The lambda is a coroutine, so it takes pointers as parameters, which are copied into the
    // coroutine frame. Captures would live in the temporary lambda object and dangle once this
    // statement ends.
    manager->Run([](UserConsentManager* m, bool* d) -> Task<> {
        co_await m->ShowGdprWindow(true, std::string("pt-BR"));
        *d = true;
    }(manager.get(), &done));
    // No tick is needed: Run executes the coroutine up to its first wait, by which time the window
    // exists.
    ASSERT_TRUE(Exists("PrivacyWindow/AcceptButton"));
    // The language passed in wins over the "en-US" locale set by Build.
    EXPECT_EQ(static_cast<ClickablePrivacyWindow&>(*window).LastContent().languageIso, "pt-BR");
    Click("PrivacyWindow/AcceptButton");
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_FALSE(prefs->HasKey("cons"));
}

TEST_F(ConsentFlowTest, MissingSettingsAssetThrowsTheLibrarysText) {
    std::filesystem::path empty = std::filesystem::temp_directory_path() / "bh_no_consent_assets";
    // The directory has to exist so that the failure comes from the absent asset and not from an
    // absent root.
    std::filesystem::create_directories(empty);
    resources = Resources(empty.string());
    try {
        Build();
        // Reached only if Build does not throw.
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "[Quor User Consent Manager] Can't find User Consent Settings under "
                     "Resources folder!");
    }
}

}  // namespace
}  // namespace bh
