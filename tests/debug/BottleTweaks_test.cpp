// The tuning panel in the running game: hidden, it leaves the bottle alone whatever is stored or
// moved; shown, it hands the bottle its sliders' values in its order; a stored gravity of zero
// is refused; the sliders keep the stored number and write each change. Its read-out and the
// other tester's components.
#include "debug/BottleTweaks.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "app/startup_world.h"
#include "debug/DebugManager.h"
#include "debug/RigidBodyInfoUI.h"
#include "debug/TweakableFloat.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace bh {
namespace {

struct BottleTweaksRun : ::testing::Test {
    test::TempDir dir{"bh_bottle_tweaks"};
    std::unique_ptr<GameApp> app;

    void Start() {
        app.reset();
        AppOptions options;
        options.headless = true;
        options.dataDir = dir.path.string();
        app = std::make_unique<GameApp>(options, std::make_unique<TestClock>());
        ASSERT_EQ(app->Init(), "");
        Frames(3);
    }
    // Stores values as an earlier run of the panel would have, then starts the game.
    void StartWithStored(std::initializer_list<std::pair<const char*, float>> values) {
        Start();
        for (const auto& [key, value] : values) {
            app->Prefs().SetFloat(key, value);
        }
        app->Prefs().Flush();
        Start();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame(1.0 / 60.0);
        }
    }
    BottleTweaks& Panel() {
        GameObject* go = app->GetEngine().GetScene().Find("UI/Debug/BottleTweaks");
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<BottleTweaks>();
    }
    BottleControl& Bottle() { return *BottleControl::Instance(); }
    std::string Console(const std::string& option, const std::string& value = "") {
        std::string after;
        EXPECT_EQ(app->Console().Run(option, value, after), "") << option;
        return after;
    }
};

TEST_F(BottleTweaksRun, HiddenItLeavesTheBottleAloneWhateverIsStoredOrMoved) {
    StartWithStored({{"ppgravity", 40},
                     {"pphorizontalSpeed", 7},
                     {"ppverticalSpeed", 15},
                     {"ppspeedFlip", 3},
                     {"ppovershootKoeff", 2.5f}});
    const float gravity = Bottle().gravity;
    const Vector3 kick = Bottle().firstKickVector;
    const float speedKoeff = Bottle().SpeedKoeff();
    EXPECT_FALSE(Panel().IsShown());
    Console("gravity", "12");
    Console("speedFlip", "4");
    Frames(2);
    EXPECT_FLOAT_EQ(Bottle().gravity, gravity);
    EXPECT_EQ(Bottle().firstKickVector, kick);
    EXPECT_FLOAT_EQ(Bottle().SpeedKoeff(), speedKoeff);
    // The moves are kept for the next showing.
    EXPECT_FLOAT_EQ(app->Prefs().GetFloat("ppgravity", 0), 12);
    EXPECT_FLOAT_EQ(app->Prefs().GetFloat("ppspeedFlip", 0), 4);
}

TEST_F(BottleTweaksRun, ShownItHandsTheBottleItsValuesInOrder) {
    StartWithStored({{"ppgravity", 40},
                     {"pphorizontalSpeed", 7},
                     {"ppverticalSpeed", 15},
                     {"ppspeedFlip", 3},
                     {"ppovershootKoeff", 2.5f}});
    Bottle().firstKickPower = 1.4f;
    const float speedKoeff = Bottle().SpeedKoeff();
    const float overshoot = Bottle().overshootTimeKoeff;
    Console("ShowBottleTweaks");
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_FLOAT_EQ(Bottle().firstKickPower, 1);
    EXPECT_FLOAT_EQ(Bottle().gravity, 40);
    EXPECT_EQ(Bottle().firstKickVector, (Vector3{7, 15, 0}));
    // Flip speed and overshoot: the bottle's own values become the sliders' values.
    EXPECT_FLOAT_EQ(Bottle().SpeedKoeff(), speedKoeff);
    EXPECT_FLOAT_EQ(Bottle().overshootTimeKoeff, overshoot);
    EXPECT_FLOAT_EQ(Panel().speedFlip->FloatValue(), speedKoeff);
    EXPECT_EQ(Panel().speedFlip->value->GetText(), "3");  // the text stays the stored one

    // While shown every move reaches the bottle.
    Console("speedFlip", "2");
    Console("verticalSpeed", "9.5");
    Console("overshootKoeff", "1");
    EXPECT_FLOAT_EQ(Bottle().SpeedKoeff(), 2);
    EXPECT_EQ(Bottle().firstKickVector, (Vector3{7, 9.5f, 0}));
    EXPECT_FLOAT_EQ(Bottle().overshootTimeKoeff, 1);

    // Hidden again, the bottle keeps what it has and later moves stay away from it.
    Console("HideBottleTweaks");
    Console("gravity", "20");
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_FLOAT_EQ(Bottle().gravity, 40);
}

TEST_F(BottleTweaksRun, AStoredGravityOfZeroOrLessIsRefused) {
    for (float stored : {0.0f, -3.0f}) {
        SCOPED_TRACE(stored);
        StartWithStored({{"ppgravity", stored}});
        const float own = Bottle().gravity;
        test::LogCapture log;
        Panel().Show();
        EXPECT_FLOAT_EQ(Bottle().gravity, own);
        bool named = false;
        for (const auto& e : log.Entries()) {
            named = named || (e.level == LogLevel::Warning &&
                              e.message.find("'ppgravity'") != std::string::npos);
        }
        EXPECT_TRUE(named);
        // The slider shows its minimum; the number read is kept until the slider moves.
        EXPECT_FLOAT_EQ(Panel().gravity->slider->Value(), 5);
        EXPECT_FLOAT_EQ(Panel().gravity->FloatValue(), stored);
    }
}

TEST_F(BottleTweaksRun, SlidersStartFromTheStoreAndWriteEveryChange) {
    StartWithStored({{"ppverticalSpeed", 35}});
    EXPECT_FALSE(app->Prefs().HasKey("ppgravity"));  // nothing is read or written while hidden
    Panel().Show();
    // Nothing stored: the minimum, stored at once.
    EXPECT_FLOAT_EQ(Panel().gravity->FloatValue(), 5);
    EXPECT_FLOAT_EQ(app->Prefs().GetFloat("ppgravity", 0), 5);
    EXPECT_EQ(Panel().gravity->label->GetText(), "gravity");
    // Above the maximum: the slider shows the maximum, the value and the store keep the number.
    TweakableFloat& vertical = *Panel().verticalSpeed;
    EXPECT_FLOAT_EQ(vertical.slider->Value(), 20);
    EXPECT_FLOAT_EQ(vertical.FloatValue(), 35);
    EXPECT_FLOAT_EQ(app->Prefs().GetFloat("ppverticalSpeed", 0), 35);
    EXPECT_EQ(Bottle().firstKickVector.y, 35);
    // A move of the slider is the new value everywhere.
    vertical.slider->SetValue(12.3456f);
    EXPECT_FLOAT_EQ(vertical.FloatValue(), 12.3456f);
    EXPECT_EQ(vertical.value->GetText(), "12.345");
    EXPECT_FLOAT_EQ(app->Prefs().GetFloat("ppverticalSpeed", 0), 12.3456f);
    EXPECT_FLOAT_EQ(Bottle().firstKickVector.y, 12.3456f);
    // The console refuses what the slider could not show.
    std::string after;
    EXPECT_NE(app->Console().Run("gravity", "0", after), "");
    EXPECT_NE(app->Console().Run("gravity", "nan", after), "");
}

TEST_F(BottleTweaksRun, TheReadOutShowsSpinAngleAndVerticalSpeed) {
    Start();
    Rigidbody& body = *Bottle().Body();
    body.SetRotation(Quaternion::Euler(0, 0, 30));
    body.SetAngularVelocity({0, 0, 1.5f});
    body.SetVelocity({0, -2.25f, 0});
    const std::string text = RigidBodyInfoUI::Describe(body);
    EXPECT_EQ(text.substr(0, text.find('\n')), "avZ:1.5");
    const float angle = std::stof(text.substr(text.find("naZ:") + 4));
    EXPECT_NEAR(angle, 330, 1e-3);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "vY:-2.25");
    body.SetRotation(Quaternion::Euler(0, 0, 0));
    EXPECT_NE(RigidBodyInfoUI::Describe(body).find("naZ:0\n"), std::string::npos);
    // The panel's label follows the body while the panel is shown.
    Panel().Show();
    Frames(1);
    EXPECT_EQ(Panel().info->label->GetText().rfind("avZ:", 0), 0u);
}

TEST(TuningHelpersTest, ValueTextAndAngleRules) {
    EXPECT_EQ(TweakableFloat::ValueText(0.12345f), "0.123");
    EXPECT_EQ(TweakableFloat::ValueText(-0.1234f), "-0.124");
    EXPECT_EQ(TweakableFloat::ValueText(5), "5");
    EXPECT_EQ(TweakableFloat::ValueText(2.5f), "2.5");
    const struct {
        float in, out;
    } angles[] = {{0, 0}, {30, 30}, {-30, 330}, {360, 0}, {725, 5}, {-725, 355}};
    for (const auto& a : angles) {
        EXPECT_FLOAT_EQ(RigidBodyInfoUI::NormalizeAndClapAngle(a.in), a.out) << a.in;
    }
}

TEST(DebugManagerTest, SwitchesTheLogOffWhenCreated) {
    const bool was = Log::Enabled();
    Log::SetEnabled(true);
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    engine.GetScene().CreateGameObject("Debug").AddComponent<DebugManager>();
    EXPECT_FALSE(Log::Enabled());
    Log::SetEnabled(was);
}

TEST_F(BottleTweaksRun, TheSKeyStartsTheFirstChallenge) {
    Start();
    app->GetEngine().GetInput().QueueKey({"S", true});
    Frames(2);
    EXPECT_NE(GameManager::ChallengeType, ChallengeType::None);
    EXPECT_EQ(GameManager::ChallengeIndex, 1);
}

}  // namespace
}  // namespace bh
