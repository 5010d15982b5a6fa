/*
 * Tests how an animator plays a controller described in JSON, and how controllers are parsed and
 * shared. The fixture builds a window with a child panel and loads one controller; its tests set
 * triggers, move time by calling Advance or ticking the engine, and read back the state, its time
 * and the animated properties. The content tests need no window: they feed bad descriptions to the
 * parser or load controller files from temporary folders through containers.
 */
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/container.h"
#include "platform/probe.h"
#include "platform/resources.h"
#include "platform/test_dirs.h"
#include "platform/ui_fixture.h"

namespace bh {
namespace {

// A track without a path animates the animator's own object, here the window's CanvasGroup, while
// "Panel" names the child. Keys are pairs of time and value, with values in between interpolated:
// Show at 0.25 s gives alpha 0.5 and scale 0.75. Hidden and Shown have no next state, so they hold
// until a trigger.
const char* kWindow = R"({
  "defaultState": "Hidden",
  "states": [
    {"name": "Hidden", "tracks": [{"property": "alpha", "keys": [[0, 0]]}]},
    {"name": "Show", "length": 0.5, "next": "Shown",
     "tracks": [{"property": "alpha", "keys": [[0, 0], [0.5, 1]]},
                {"path": "Panel", "property": "scale", "keys": [[0, 0.5], [0.5, 1]]}]},
    {"name": "Shown", "tracks": [{"property": "alpha", "keys": [[0, 1]]}]},
    {"name": "Hide", "length": 0.25, "next": "Hidden",
     "tracks": [{"property": "alpha", "keys": [[0, 1], [0.25, 0]]}]},
    {"name": "Pulse", "length": 1, "loop": true,
     "tracks": [{"path": "Panel", "property": "x", "keys": [[0, 0], [1, 100]]}]}
  ],
  "transitions": [
    {"from": "Any", "trigger": "show", "to": "Show"},
    {"from": "Shown", "trigger": "hide", "to": "Hide"},
    {"from": "Shown", "trigger": "pulse", "to": "Pulse"}
  ]
})";

class AnimatorTest : public test::UiFixture {
  public:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& win = Box("Window", nullptr, {0, 0}, {500, 500});
        group = &win.AddComponent<CanvasGroup>();
        panel = &Box("Panel", &win.transform(), {0, 0}, {100, 100});
        anim = &win.AddComponent<Animator>();
        std::string error;
        auto c = AnimatorController::FromJson(nlohmann::json::parse(kWindow), "window", error);
        ASSERT_TRUE(c) << error;
        anim->SetController(c);
    }
    CanvasGroup* group = nullptr;
    GameObject* panel = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggersSwitchStatesThatRunTheirLengthAndMoveOn) {
    // No Advance has run yet: setting the controller already puts the default state and its alpha
    // in force.
    EXPECT_TRUE(anim->IsInState("Hidden"));
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    anim->SetTrigger(Animator::StringToHash("show"));
    anim->Advance(0.25f);  // the trigger is taken at the start of the advance
    EXPECT_TRUE(anim->IsInState("Show"));
    EXPECT_FALSE(anim->IsTriggerSet("show"));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(panel->transform().LocalScale().x, 0.75f);
    // 0.25 + 0.3 is 0.55 s, which is 0.05 s past Show's length of 0.5.
    anim->Advance(0.3f);  // past the end: "Shown", with the time left over
    EXPECT_TRUE(anim->IsInState("Shown"));
    EXPECT_NEAR(anim->StateTime(), 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FLOAT_EQ(panel->transform().LocalScale().x, 1);

    // "hide" from Shown; a trigger with no transition from the current state waits.
    anim->SetTrigger("pulse");
    // The transitions list "hide" before "pulse", so landing in Pulse shows that the order of
    // setting decides, not the order in the table.
    anim->SetTrigger("hide");
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Pulse"));  // set first, taken first
    EXPECT_TRUE(anim->IsTriggerSet("hide"));
    anim->ResetTrigger("hide");
    // Pulse is already 0.1 s in, so this reaches 1.35 s and wraps at its length of 1 to 0.35 s,
    // where x is 35.
    anim->Advance(1.25f);  // loops
    EXPECT_NEAR(anim->StateTime(), 0.35f, 1e-4f);
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->AnchoredPosition().x, 35, 1e-2f);
}

TEST_F(AnimatorTest, AdvancesWithTheFrameWhileEnabled) {
    anim->SetTrigger("show");
    // Fifteen ticks of 1/60 s make 0.25 s, half of Show's length, so the state has not moved on.
    // The tick that takes the trigger counts in full.
    for (int i = 0; i < 15; ++i) {
        h.engine.Tick();
    }
    EXPECT_TRUE(anim->IsInState("Show"));
    EXPECT_NEAR(anim->StateTime(), 15.0f / 60.0f, 1e-3f);
    anim->SetEnabled(false);
    h.engine.Tick();
    EXPECT_NEAR(anim->StateTime(), 15.0f / 60.0f, 1e-3f);
}

// Each row is well-formed JSON whose content must be refused, such as a next state that is not
// defined or a key that is no pair. FromJson then returns an empty result and fills error, which
// must contain the row's fragment.
TEST(AnimatorContent, InvalidDescriptionsNameTheField) {
    struct Row {
        const char* json;
        const char* mentions;
    };
    for (Row r :
         {Row{R"({"states": []})", "states"},
          Row{R"({"states": [{"name": "A", "next": "B"}]})", "next"},
          Row{R"({"states": [{"name": "A", "tracks": [{"property": "glow", "keys": [[0, 1]]}]}]})",
              "states[0].tracks[0].property"},
          Row{R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [1]}]}]})",
              "keys"},
          Row{R"({"defaultState": "Z", "states": [{"name": "A"}]})", "defaultState"},
          Row{R"({"states": [{"name": "A"}], "transitions": [{"trigger": "t", "to": "Q"}]})",
              "transitions[0]"}}) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(r.json), "w", error));
        EXPECT_NE(error.find(r.mentions), std::string::npos) << error;
    }
}

// Every squashing prop of a room asks for the same controller: it is read once per assets root
// and name and shared, another root reads its own, and a file that was missing is read when it
// appears (a failed read is not kept).
TEST(AnimatorContent, ControllersAreReadOncePerAssetsRootAndName) {
    test::ScopedTempDir first, second;
    // The file's only state is also its default, so CurrentState tells which root a controller
    // came from.
    auto write = [](const test::ScopedTempDir& dir, const char* state) {
        std::filesystem::create_directories(dir.Path() / "animators");
        std::ofstream(dir.Path() / "animators" / "pop.json")
            << R"({"defaultState": ")" << state << R"(", "states": [{"name": ")" << state
            << R"("}]})";
    };
    write(first, "Rest");
    test::SceneHarness harness;
    Resources firstAssets(first.Str()), secondAssets(second.Str());
    Container firstContainer(harness.scene), secondContainer(harness.scene);
    firstContainer.BindInstance<Resources>(firstAssets);
    secondContainer.BindInstance<Resources>(secondAssets);
    // The controller name is set before Inject hands over the container's Resources. No tick runs
    // and the object is inactive, so the controller has to be there as soon as Inject returns.
    auto make = [&](Container& container) -> Animator& {
        GameObject& go = harness.scene.CreateGameObject("Prop");
        go.SetActive(false);
        Animator& animator = go.AddComponent<Animator>();
        animator.SetControllerName("animators/pop");
        container.Inject(go);
        return animator;
    };
    Animator& a = make(firstContainer);
    Animator& b = make(firstContainer);
    ASSERT_NE(a.Controller(), nullptr);
    EXPECT_EQ(a.Controller(), b.Controller());
    EXPECT_EQ(a.CurrentState(), "Rest");

    Animator& missing = make(secondContainer);
    EXPECT_EQ(missing.Controller(), nullptr);
    write(second, "Idle");
    Animator& later = make(secondContainer);
    ASSERT_NE(later.Controller(), nullptr);
    EXPECT_EQ(later.CurrentState(), "Idle");
    EXPECT_NE(later.Controller(), a.Controller());
}

}  // namespace
}  // namespace bh
