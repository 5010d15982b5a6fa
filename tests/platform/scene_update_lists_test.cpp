// The update lists are kept in step with the hierarchy instead of being built again by walking
// it: after any change, each frame pass must reach what a walk of the hierarchy reaches, in the
// walk's order.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/container.h"
#include "platform/probe.h"
#include "platform/scene.h"

namespace bh {
namespace {

using test::CallLog;

// Records its frame callbacks as "name.Callback"; `calls` says which ones its class has.
class Recorder : public Component {
  public:
    // The `calls` mask is stated by hand in each subclass and must match the callbacks that
    // subclass overrides: Walked() predicts from the mask, while the log shows what really ran.
    Recorder(CallLog& log, std::string name, uint8_t calls)
        : name(std::move(name)), calls(calls), log_(log) {}
    const std::string name;
    const uint8_t calls;
    std::function<void()> onUpdate;  // run once, by the next Update

  protected:
    void Note(const char* what) { log_.push_back(name + "." + what); }
    void Hook() {
        // The hook is moved to a local first, so its closure stays alive while it runs, even if it
        // sets onUpdate again. A moved-from std::function has an unspecified value, hence the
        // explicit nullptr that makes it run only once.
        if (auto hook = std::move(onUpdate)) {
            onUpdate = nullptr;
            hook();
        }
    }

  private:
    CallLog& log_;
};

class UpdateOnly : public Recorder {
  public:
    UpdateOnly(CallLog& log, std::string name)
        : Recorder(log, std::move(name), detail::kCallsUpdate) {}
    void Update() override {
        Note("Update");
        Hook();
    }
};
class FixedOnly : public Recorder {
  public:
    FixedOnly(CallLog& log, std::string name)
        : Recorder(log, std::move(name), detail::kCallsFixedUpdate) {}
    void FixedUpdate() override { Note("FixedUpdate"); }
};
class LateOnly : public Recorder {
  public:
    LateOnly(CallLog& log, std::string name)
        : Recorder(log, std::move(name), detail::kCallsLateUpdate) {}
    void LateUpdate() override { Note("LateUpdate"); }
};
class AllThree : public Recorder {
  public:
    AllThree(CallLog& log, std::string name)
        : Recorder(log, std::move(name),
                   detail::kCallsUpdate | detail::kCallsFixedUpdate | detail::kCallsLateUpdate) {}
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        Hook();
    }
    void LateUpdate() override { Note("LateUpdate"); }
};
class Inert : public Component {};

class SceneUpdateListsTest : public ::testing::Test, protected test::SceneHarness {
  protected:
    SceneUpdateListsTest() { scene.SetContainer(&container); }
    // Members are destroyed before base classes, so `container` goes while the harness's scene
    // still exists; the scene must let go of the pointer first.
    ~SceneUpdateListsTest() override { scene.SetContainer(nullptr); }

    // kind: 0 Update only, 1 FixedUpdate only, 2 LateUpdate only, 3 all three, 4 none.
    Component& Add(GameObject& go, int kind, const std::string& name) {
        switch (kind) {
            case 0:
                return go.AddComponent<UpdateOnly>(log, name);
            case 1:
                return go.AddComponent<FixedOnly>(log, name);
            case 2:
                return go.AddComponent<LateOnly>(log, name);
            case 3:
                return go.AddComponent<AllThree>(log, name);
            default:
                return go.AddComponent<Inert>();
        }
    }
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }

    // What a frame's passes reach according to a walk of the hierarchy: the started components
    // that are active and enabled, fixed step first, then Update, then LateUpdate.
    CallLog Walked() const {
        // Whether a component has started is not tested here, so a caller must run a frame after a
        // change before comparing, or new components would be predicted too early.
        CallLog out;
        const std::pair<uint8_t, const char*> passes[] = {
            {detail::kCallsFixedUpdate, "FixedUpdate"},
            {detail::kCallsUpdate, "Update"},
            {detail::kCallsLateUpdate, "LateUpdate"}};
        for (const auto& [bit, callback] : passes) {
            // A lambda cannot name itself, so it receives itself as `self`. The order is the
            // object's own components first, then each child's subtree in sibling order: for a
            // root with component r and two children holding x and y, that is r, x, y.
            auto walk = [&](auto& self, const GameObject& go) -> void {
                for (const auto& c : go.Components()) {
                    auto* r = dynamic_cast<const Recorder*>(c.get());
                    // Inactive objects are walked like the others; this test is what leaves their
                    // components out, along with disabled ones and ones already marked destroyed.
                    if (r && (r->calls & bit) != 0 && r->IsActiveAndEnabled() &&
                        !r->IsDestroyed()) {
                        out.push_back(r->name + "." + callback);
                    }
                }
                for (const Transform* child : go.transform().Children()) {
                    self(self, child->gameObject());
                }
            };
            for (const GameObject* root : scene.Roots()) {
                walk(walk, *root);
            }
        }
        return out;
    }
    // The frame callbacks of one frame, in the order they ran.
    CallLog Passes() {
        CallLog out;
        for (std::string& call : Frame()) {
            // The dot matters: "a.FixedUpdate" does not end with ".Update", so the three names
            // stay distinct, and other logged calls are dropped.
            if (call.ends_with(".Update") || call.ends_with(".FixedUpdate") ||
                call.ends_with(".LateUpdate")) {
                out.push_back(std::move(call));
            }
        }
        return out;
    }

    Container container{scene};
};

// The steps share one hierarchy and build on each other, so their order matters: a step uses
// objects that earlier ones made or moved, and an object once destroyed must not be used by the
// steps after it.
TEST_F(SceneUpdateListsTest, PassesFollowTheHierarchyThroughATableOfChanges) {
    GameObject& ui = Make("Ui");
    Add(ui, 3, "ui");
    GameObject& panel = Make("Panel", &ui);
    Component& panelUpdate = Add(panel, 0, "panel");
    GameObject& popup = Make("Popup", &ui);
    // Inactive before it gets a component, so its callbacks stay out of the passes until the step
    // that activates it.
    popup.SetActive(false);
    Add(popup, 3, "popup");
    GameObject& world = Make("World");
    GameObject& room = Make("Room", &world);
    Add(room, 4, "");
    Make("Box1", &room);
    GameObject& box2 = Make("Box2", &room);
    Add(box2, 4, "");
    GameObject& bottle = Make("Bottle", &world);
    Add(bottle, 1, "bottle");
    Add(bottle, 2, "bottleLate");
    GameObject& hud = Make("Hud");
    Add(hud, 2, "hud");
    container.RegisterTemplate("Prop", [&](Container&, Transform* parent) -> GameObject& {
        GameObject& prop = scene.CreateGameObject("Prop", parent);
        Add(prop, 4, "");
        GameObject& glow = scene.CreateGameObject("Glow", &prop.transform());
        Add(glow, 3, "glow");
        Add(glow, 0, "glowUpdate");
        GameObject& shadow = scene.CreateGameObject("Shadow", &prop.transform());
        Add(shadow, 2, "shadow");
        return prop;
    });
    GameObject* front = nullptr;
    GameObject* prop = nullptr;
    AllThree& uiAll = *ui.GetComponent<AllThree>();

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Two of the expected results: with Front put first, "uiFixed" makes the FixedUpdate order
    // front, ui, uiFixed, bottle; then "box2" lands last in Update, after front, ui and panel.
    // Popup is still inactive in both.
    const Step steps[] = {
        {"as built", [] {}},
        {"a new first root with callbacks",
         [&] {
             front = &Make("Front");
             Add(*front, 3, "front");
             front->transform().SetAsFirstSibling();
         }},
        {"one added to an object that already has some, before its children",
         [&] { Add(ui, 1, "uiFixed"); }},
        {"one added deep below objects without callbacks", [&] { Add(box2, 0, "box2"); }},
        {"one added at the very end", [&] { Add(hud, 0, "hudUpdate"); }},
        {"one added in an inactive subtree",
         [&] { Add(Make("PopupChild", &popup), 0, "popupChild"); }},
        {"the inactive subtree activated", [&] { popup.SetActive(true); }},
        {"a component without callbacks added in the middle", [&] { Add(room, 4, ""); }},
        {"a component disabled", [&] { panelUpdate.SetEnabled(false); }},
        {"and enabled again", [&] { panelUpdate.SetEnabled(true); }},
        {"a subtree moved to an earlier place",
         [&] { bottle.transform().SetParent(&panel.transform()); }},
        {"a subtree moved to the end", [&] { room.transform().SetParent(&hud.transform()); }},
        {"the last root put first", [&] { hud.transform().SetAsFirstSibling(); }},
        {"children re-ordered", [&] { panel.transform().SetAsLastSibling(); }},
        {"a root put in the middle", [&] { hud.transform().SetSiblingIndex(2); }},
        {"a template instantiated in the middle",
         [&] { prop = container.Instantiate("Prop", &world.transform()); }},
        {"an object without callbacks moved under it",
         [&] { Make("Loose").transform().SetParent(&prop->transform()); }},
        {"a component freed alone from the middle",
         [&] { scene.Destroy(*box2.GetComponent<UpdateOnly>()); }},
        {"a component added then freed in the same frame",
         [&] { scene.Destroy(Add(world, 3, "brief")); }},
        {"changes made from inside a pass",
         [&] {
             // Runs inside Ui's Update in the next frame. Front comes before Ui among the roots,
             // so it has already had its Update when it is destroyed here. Afterwards the roots
             // are Ui, World and Hud.
             uiAll.onUpdate = [&] {
                 Add(world, 0, "fromPass");
                 hud.transform().SetAsLastSibling();
                 prop->transform().SetParent(&ui.transform());
                 scene.Destroy(*front);
             };
         }},
        {"a component added to an object queued for destruction",
         [&] {
             scene.Destroy(popup);
             Add(popup, 0, "late");
         }},
        {"a subtree moved under an object queued for destruction",
         [&] {
             GameObject& doomed = Make("Doomed");
             Add(doomed, 3, "doomed");
             scene.Destroy(doomed);
             // Bottle goes down with its new parent, so later steps must not touch it.
             bottle.transform().SetParent(&doomed.transform());
         }},
        {"a subtree destroyed", [&] { scene.Destroy(room); }},
        {"an inactive root with callbacks destroyed",
         [&] {
             ui.SetActive(false);
             scene.Destroy(ui);
         }},
        {"one added to what is left", [&] { Add(world, 2, "worldLate"); }},
    };
    for (const Step& step : steps) {
        step.change();
        // This frame also runs a waiting onUpdate hook and frees what was queued, so the frame
        // compared below starts from a settled hierarchy.
        Passes();  // what is new starts in this frame and runs in the next
        // The order in which the two arguments are evaluated is unspecified, so the comparison
        // relies on this second frame leaving the hierarchy as it is.
        EXPECT_EQ(Passes(), Walked()) << step.what;
    }
    // A literal list as the last check, since two empty logs would also be equal. World kept
    // fromPass and worldLate, Hud its two components, and Hud comes last because the hook put it
    // there.
    EXPECT_EQ(Walked(), (CallLog{"fromPass.Update", "hudUpdate.Update", "worldLate.LateUpdate",
                                 "hud.LateUpdate"}));
}

// Many random changes, some made from inside a pass: after each, the passes still match a walk.
TEST_F(SceneUpdateListsTest, PassesFollowTheHierarchyThroughRandomChanges) {
    std::mt19937 rng(1234);
    // Plain modulo on mt19937 gives the same sequence with any conforming library, which the
    // standard distributions do not promise, so a failing round can be repeated. n must not be 0:
    // callers check for emptiness first.
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    int made = 0;
    container.RegisterTemplate("Cluster", [&](Container&, Transform* parent) -> GameObject& {
        GameObject& root = scene.CreateGameObject("Cluster", parent);
        for (int i = 0; i < 3; ++i) {
            GameObject& part = scene.CreateGameObject("Part", &root.transform());
            Add(part, int(pick(5)), "c" + std::to_string(made++));
        }
        return root;
    });
    GameObject& host = Make("Host");  // its Update runs the changes made from inside a pass
    AllThree& hostAll = static_cast<AllThree&>(Add(host, 3, "host"));

    auto objects = [&] {
        std::vector<GameObject*> out;
        auto walk = [&](auto& self, GameObject& go) -> void {
            // Host is left out, so no change can move, disable or destroy the object whose Update
            // runs the hooks. Objects marked destroyed are left out too, but their children are
            // still visited.
            if (&go != &host && !go.IsDestroyed()) {
                out.push_back(&go);
            }
            for (Transform* child : go.transform().Children()) {
                self(self, child->gameObject());
            }
        };
        for (GameObject* root : scene.Roots()) {
            walk(walk, *root);
        }
        return out;
    };
    auto change = [&] {
        std::vector<GameObject*> all = objects();
        GameObject* some = all.empty() ? nullptr : all[pick(all.size())];
        GameObject* other = all.empty() ? nullptr : all[pick(all.size())];
        GameObject* under = some && pick(3) != 0 ? some : nullptr;
        // With fewer than four objects only the cases that create something are drawn. Cases 3 and
        // up can therefore use `some` and `other` without a null check.
        switch (pick(all.size() < 4 ? 3 : 10)) {
            case 0:
                Make("Go", under);
                break;
            case 1:
                Add(under ? *under : Make("Go"), int(pick(5)), "n" + std::to_string(made++));
                break;
            case 2:
                container.Instantiate("Cluster", under ? &under->transform() : nullptr);
                break;
            case 3:
                // Moving an object below its own descendant would make a cycle. `some` and `other`
                // are drawn separately and may also be the same object.
                if (!other->transform().IsChildOf(some->transform())) {
                    some->transform().SetParent(pick(4) == 0 ? nullptr : &other->transform());
                }
                break;
            case 4:
                some->transform().SetSiblingIndex(int(pick(4)));
                break;
            case 5:
                some->SetActive(!some->ActiveSelf());
                break;
            case 6:
                // An object may have no components, and pick(0) would divide by zero.
                if (!some->Components().empty()) {
                    Component& c = *some->Components()[pick(some->Components().size())];
                    c.SetEnabled(!c.Enabled());
                }
                break;
            case 7:
                if (!some->Components().empty()) {
                    scene.Destroy(*some->Components()[pick(some->Components().size())]);
                }
                break;
            case 8:
                // A second draw makes this rare, about one change in thirty, because it takes a
                // whole subtree away.
                if (pick(3) == 0) {
                    scene.Destroy(*some);
                }
                break;
            default:
                some->transform().SetAsFirstSibling();
                break;
        }
    };
    for (int round = 0; round < 400; ++round) {
        if (pick(4) == 0) {
            // Runs in the first Passes() below, from Host's Update; the second Passes() then finds
            // no hook.
            hostAll.onUpdate = change;
        } else {
            change();
        }
        Passes();
        ASSERT_EQ(Passes(), Walked()) << "after change " << round;
        // What was destroyed has been freed, and only that.
        ASSERT_EQ(scene.ObjectCount(), objects().size() + 1) << "after change " << round;
    }
}

// A pass walks the lists it started with: what a callback adds, moves or re-orders takes its
// place from the next pass on, and nothing is skipped or reached twice meanwhile.
TEST_F(SceneUpdateListsTest, APassInProgressKeepsItsLists) {
    GameObject& a = Make("A");
    Add(a, 0, "a");
    GameObject& b = Make("B");
    auto& bUpdate = static_cast<UpdateOnly&>(Add(b, 0, "b"));
    GameObject& c = Make("C");
    Add(c, 0, "c");
    GameObject& d = Make("D");
    Add(d, 0, "d");
    Passes();
    // A walk over live lists would miss C, which moves behind the current place, and reach A
    // twice, as it moves ahead of it. Step by step the roots become C A B D, then C B D with A
    // under D, then C D B.
    bUpdate.onUpdate = [&] {
        c.transform().SetAsFirstSibling();        // from after B to before A
        a.transform().SetParent(&d.transform());  // from before B to after it
        Add(Make("E", &a), 0, "e");               // a new one: starts next frame
        d.transform().SetSiblingIndex(1);         // the moved subtree moved again
        Add(b, 0, "b2");                          // on the object being walked
    };
    EXPECT_EQ(Passes(), (CallLog{"a.Update", "b.Update", "c.Update", "d.Update"}));
    // The new order read off the tree: C, then D with A and E below it, then B with its two
    // components.
    EXPECT_EQ(Passes(),
              (CallLog{"c.Update", "d.Update", "a.Update", "e.Update", "b.Update", "b2.Update"}));
    EXPECT_EQ(Passes(), Walked());
}

}  // namespace
}  // namespace bh
