/*
 * Runs tween components built from JSON inside a harness scene and reads the result from the
 * object's local x scale. Make parses the definition and attaches it, Frames advances the engine,
 * and X samples the scale, so the scene tests read as frame counts and expected values. A separate
 * table checks that bad JSON is refused with an error naming the field.
 */
#include "platform/tween_component.h"

#include <gtest/gtest.h>

#include "platform/probe.h"

namespace bh {
namespace {

struct TweenComponentTest : ::testing::Test {
    test::SceneHarness h;
    // Initialised from h, so it must stay declared after it.
    GameObject& go = h.scene.CreateGameObject("Badge");
    TweenComponent& Make(const char* json) {
        TweenComponentDef def;
        std::string error;
        EXPECT_TRUE(TweenComponentDef::FromJson(nlohmann::json::parse(json), def, error)) << error;
        auto& t = go.AddComponent<TweenComponent>();
        t.SetDefinition(def);
        return t;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            h.engine.Tick();
        }
    }
    float X() const { return go.transform().LocalScale().x; }
};

TEST_F(TweenComponentTest, PlayPauseRewindRestart) {
    // One second from scale 1 to 2, linear, not started by itself.
    auto& t = Make(R"({"type": "scale", "from": 1, "to": 2, "duration": 1, "ease": "Linear",
                       "autoPlay": false})");
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 1);
    t.Play();
    Frames(30);
    EXPECT_NEAR(X(), 1.5f, 1e-3f);
    t.Pause();
    Frames(10);
    EXPECT_NEAR(X(), 1.5f, 1e-3f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frames(15);
    // 45 played frames of 1/60 s make 0.75 s; the ten paused frames do not count.
    EXPECT_NEAR(X(), 1.75f, 1e-3f);
    t.Rewind();
    EXPECT_FLOAT_EQ(X(), 1);
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 1);  // rewound tweens hold
    t.Restart();
    Frames(60);
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_TRUE(t.IsComplete());
    t.Play();  // a completed run plays again from the start
    Frames(30);
    EXPECT_NEAR(X(), 1.5f, 1e-3f);
}

TEST_F(TweenComponentTest, AutoPlayYoyoLoopsAndDiesWithItsObject) {
    go.transform().SetLocalScale({1, 1, 1});
    Make(R"({"type": "scale", "to": [1.5, 1.5, 1], "duration": 0.5, "ease": "Linear",
             "loops": -1, "loopType": "Yoyo"})");
    Frames(30);  // made in the first frame's Start and advanced in the same frame
    EXPECT_NEAR(X(), 1.5f, 1e-3f);
    Frames(15);
    // The endless yoyo is 0.25 s into its way back, halfway from 1.5 to 1.
    EXPECT_NEAR(X(), 1.25f, 1e-3f);
    // An endless tween does not complete, so the count can reach 0 only because its object is
    // gone.
    h.scene.Destroy(go);
    Frames(5);
    EXPECT_EQ(h.engine.Tweens().ActiveCount(), 0u);
}

TEST(TweenComponentDefTest, RejectsBadContentNamingTheField) {
    struct Row {
        const char* json;
        const char* mentions;
    };
    // The second row fails by leaving out the target; the others hold a bad value.
    for (Row r : {Row{R"({"type": "wobble", "to": 1})", "type"}, Row{R"({"type": "scale"})", "to"},
                  Row{R"({"to": 1, "ease": "Springy"})", "ease"},
                  Row{R"({"to": 1, "duration": -1})", "duration"},
                  Row{R"({"to": 1, "loopType": "Bounce"})", "loopType"}}) {
        TweenComponentDef d;
        std::string error;
        EXPECT_FALSE(TweenComponentDef::FromJson(nlohmann::json::parse(r.json), d, error));
        EXPECT_NE(error.find(r.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace bh
