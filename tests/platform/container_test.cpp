/*
 * Checks how the container hands out services and builds object trees from templates. Components
 * fetch their services in Construct, and the probes write each callback into a log shared through
 * the fixture. Take returns that log and empties it, so each comparison covers just what ran since
 * the last one. The order is the main rule here: everything in a new tree is constructed before
 * anything in it wakes, even when templates are nested or built ahead.
 */
#include "platform/container.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/probe.h"

namespace bh {
namespace {

using test::CallLog;
using test::LogCapture;
using test::Probe;

// Services are bound and resolved under this interface, so a reader never learns which class
// stands behind it.
class IScore {
  public:
    virtual ~IScore() = default;
    virtual int Value() const = 0;
};

class FixedScore : public IScore {
  public:
    explicit FixedScore(int v) : v_(v) {}
    int Value() const override { return v_; }

  private:
    int v_;
};

// Resolves its service in Construct and records what it saw in Awake.
class ScoreReader : public Component {
  public:
    explicit ScoreReader(CallLog& log) : log_(log) {}
    // Keeps a bare pointer and no share in the service, so the service must stay alive for as long
    // as the reader uses it.
    void Construct(Container& c) override { score_ = &c.Resolve<IScore>(); }
    void Awake() override {
        // Had Awake run before Construct, the pointer would still be null, and the log would say
        // "nothing" where a crash would hide the wrong order.
        log_.push_back("Awake with " + (score_ ? std::to_string(score_->Value()) : "nothing"));
    }

  private:
    CallLog& log_;
    IScore* score_ = nullptr;
};

// Inheriting from the harness lets the tests use its scene, log and helpers directly. As a base it
// is built before the container, which needs the scene, and destroyed after it.
class ContainerTest : public ::testing::Test, protected test::SceneHarness {
  protected:
    ContainerTest() { scene.SetContainer(&container); }
    // Runs before the container member is destroyed, so the scene is not left pointing at a dead
    // container while the harness is torn down.
    ~ContainerTest() override { scene.SetContainer(nullptr); }
    Container container{scene};
};

TEST_F(ContainerTest, BindResolveAndReplace) {
    EXPECT_FALSE(container.HasBinding<IScore>());
    EXPECT_EQ(container.TryResolve<IScore>(), nullptr);
    auto owned = std::make_shared<FixedScore>(3);
    container.Bind<IScore>(owned);
    EXPECT_EQ(container.Resolve<IScore>().Value(), 3);
    // Watches the service without keeping it alive, which shows when the container lets go of its
    // share.
    std::weak_ptr<FixedScore> watch = owned;
    owned.reset();
    EXPECT_FALSE(watch.expired());  // the container keeps it alive

    FixedScore elsewhere(9);
    container.BindInstance<IScore>(elsewhere);  // replaces, and drops the owned one
    EXPECT_TRUE(watch.expired());
    // Comparing addresses shows that the container hands out this very object and not a copy.
    EXPECT_EQ(&container.Resolve<IScore>(), &elsewhere);
}

TEST_F(ContainerTest, MissingBindingAsserts) {
    // Throwing is a way out of Resolve, which has no reference to return when nothing is bound.
    // The former handler is kept and put back at the end, since the handler is shared by the whole
    // program.
    AssertHandler previous = SetAssertHandler(
        [](const char*, const char*, int, const char* msg) { throw std::runtime_error(msg); });
    try {
        container.Resolve<IScore>();
        ADD_FAILURE() << "Resolve of a missing binding returned";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nothing is bound to"), std::string::npos);
    }
    SetAssertHandler(std::move(previous));
}

TEST_F(ContainerTest, BindSceneInstanceFindsInactiveComponents) {
    EXPECT_FALSE(container.BindSceneInstance<Probe>());
    GameObject& off = scene.CreateGameObject("Off");
    // Switched off before the probe is added, so the component is on an inactive object when the
    // container searches for it.
    off.SetActive(false);
    Probe& p = AddProbe(off, "P");
    EXPECT_TRUE(container.BindSceneInstance<Probe>());
    EXPECT_EQ(container.TryResolve<Probe>(), &p);
}

TEST_F(ContainerTest, InstantiateInjectsTheWholeHierarchyBeforeAnyAwake) {
    container.Bind<IScore>(std::make_shared<FixedScore>(5));
    GameObject& holder = scene.CreateGameObject("Holder");
    // The room sits at 1 inside a holder at 100, so its world position of 101 below shows that it
    // was placed relative to its parent.
    holder.transform().SetLocalPosition({100, 0, 0});
    container.RegisterTemplate("Room", [&](Container&, Transform* parent) -> GameObject& {
        GameObject& root = scene.CreateGameObject("Room", parent);
        root.transform().SetLocalPosition({1, 0, 0});
        root.SetActive(false);  // the root ends active regardless
        AddProbe(root, "Root");
        root.AddComponent<ScoreReader>(log);
        GameObject& shelf = scene.CreateGameObject("Shelf", &root.transform());
        AddProbe(shelf, "Shelf");
        GameObject& hidden = scene.CreateGameObject("Hidden", &root.transform());
        hidden.SetActive(false);  // kept inactive, but injected
        AddProbe(hidden, "Hidden");
        EXPECT_TRUE(log.empty()) << "nothing runs during the build";
        return root;
    });
    GameObject* room = container.Instantiate("Room", &holder.transform());
    ASSERT_NE(room, nullptr);
    // All three objects are constructed first, the inactive one included. Then each active object
    // wakes and is enabled, parent before child, with the components of one object in the order
    // they were added. Hidden has only its Construct so far.
    EXPECT_EQ(Take(),
              (CallLog{"Root.Construct", "Shelf.Construct", "Hidden.Construct", "Root.Awake",
                       "Root.OnEnable", "Awake with 5", "Shelf.Awake", "Shelf.OnEnable"}));
    EXPECT_TRUE(room->ActiveSelf());
    // Find passes over inactive objects unless its second argument is true.
    EXPECT_FALSE(scene.Find("Holder/Room/Hidden"));
    EXPECT_TRUE(scene.Find("Holder/Room/Hidden", true));
    EXPECT_EQ(room->transform().Parent(), &holder.transform());
    EXPECT_FLOAT_EQ(room->transform().Position().x, 101);
    // The holder is still the only root, so the build leaves no helper object behind in the scene.
    EXPECT_EQ(scene.Roots(), (std::vector<GameObject*>{&holder}));

    // Injected once: activating the hidden child later does not construct again.
    scene.Find("Holder/Room/Hidden", true)->SetActive(true);
    EXPECT_EQ(Take(), (CallLog{"Hidden.Awake", "Hidden.OnEnable"}));
}

TEST_F(ContainerTest, NestedTemplatesWaitForTheOuterOne) {
    container.RegisterTemplate("Prop", [&](Container&, Transform* parent) -> GameObject& {
        GameObject& prop = scene.CreateGameObject("Prop", parent);
        AddProbe(prop, "Prop");
        return prop;
    });
    GameObject& room =
        container.InstantiateWith([&](Container& c, Transform* parent) -> GameObject& {
            GameObject& root = scene.CreateGameObject("Room", parent);
            AddProbe(root, "Room");
            // Called while the room is still being built. The prop is constructed before the room
            // but must not wake on its own: it waits for the room's Awake and OnEnable, as the log
            // below shows.
            c.Instantiate("Prop", &root.transform());
            return root;
        });
    EXPECT_EQ(Take(), (CallLog{"Prop.Construct", "Room.Construct", "Room.Awake", "Room.OnEnable",
                               "Prop.Awake", "Prop.OnEnable"}));
    EXPECT_EQ(scene.Find("Room/Prop"), &room.transform().GetChild(0)->gameObject());
    EXPECT_EQ(scene.Roots(), (std::vector<GameObject*>{&room}));
}

// A template built ahead has run only its builder: nothing of it is injected, awoken or found
// in the scene until the next Instantiate, which takes it (without building again) and runs the
// callbacks a fresh build would; the one after that builds anew.
TEST_F(ContainerTest, APrebuiltTemplateWaitsUnseenUntilInstantiated) {
    container.Bind<IScore>(std::make_shared<FixedScore>(7));
    // Counts the runs of the builder, which tells a tree taken from the store from a new one.
    int builds = 0;
    container.RegisterTemplate("Menu", [&](Container&, Transform* parent) -> GameObject& {
        ++builds;
        GameObject& root = scene.CreateGameObject("Menu", parent);
        AddProbe(root, "Menu");
        root.AddComponent<ScoreReader>(log);
        return root;
    });
    GameObject& holder = scene.CreateGameObject("Holder");
    ASSERT_TRUE(container.Prebuild("Menu"));
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(Take().empty());
    // The search includes inactive objects, so the prebuilt menu is out of the scene's reach and
    // not merely switched off.
    EXPECT_FALSE(scene.Find("Menu", true));
    EXPECT_EQ(scene.FindObjectOfType<ScoreReader>(true), nullptr);
    EXPECT_EQ(scene.Roots(), (std::vector<GameObject*>{&holder}));

    // The parent is given only now. Prebuild needed none, and the waiting tree is moved under the
    // holder.
    GameObject* menu = container.Instantiate("Menu", &holder.transform());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Take(), (CallLog{"Menu.Construct", "Menu.Awake", "Menu.OnEnable", "Awake with 7"}));
    EXPECT_EQ(scene.Find("Holder/Menu"), menu);

    // The stored tree was used up by the first call, so this one runs the builder again and gives
    // a separate object.
    GameObject* second = container.Instantiate("Menu", &holder.transform());
    EXPECT_EQ(builds, 2);
    EXPECT_NE(second, menu);

    LogCapture capture;
    EXPECT_FALSE(container.Prebuild("Nope"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no template named 'Nope'"));
}

TEST_F(ContainerTest, MissingTemplateIsAnErrorAndNull) {
    LogCapture capture;
    EXPECT_FALSE(container.HasTemplate("Nope"));
    EXPECT_EQ(container.Instantiate("Nope"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no template named 'Nope'"));
    // The failed call leaves nothing half made in the scene.
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

}  // namespace
}  // namespace bh
