/*
 * Pins down the scene's rules: callback order in a frame, activation, deferred destruction,
 * transform maths, lookups, and the lists kept between frames. The callback tests build a small
 * hierarchy of probes and compare the log with the full expected list. Take and Frame empty the
 * log, so a comparison covers only what happened since the last one. The tests of kept lists run a
 * table of changes in order, where each step starts from the hierarchy that the earlier steps
 * left.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/probe.h"
#include "platform/render.h"

namespace bh {
namespace {

using test::CallLog;
using test::LogCapture;
using test::Probe;

// Inherits the harness so that tests can use scene, engine, AddProbe and Take by their bare names.
// Each test gets a new engine and an empty log.
class SceneTest : public ::testing::Test, protected test::SceneHarness {};

TEST_F(SceneTest, LifecycleTimelineInHierarchyOrder) {
    GameObject& parent = scene.CreateGameObject("Parent");
    GameObject& child = scene.CreateGameObject("Child", &parent.transform());
    AddProbe(child, "C");  // added first, but runs after its parent in every pass
    // On an active object Awake and OnEnable run inside AddComponent itself, while Start waits for
    // the next frame.
    EXPECT_EQ(Take(), (CallLog{"C.Awake", "C.OnEnable"}));
    AddProbe(parent, "P1");
    AddProbe(parent, "P2");
    EXPECT_EQ(Take(), (CallLog{"P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable"}));

    // Frame 1: Starts (in enable order), then fixed step, Update, LateUpdate in hierarchy order.
    EXPECT_EQ(Frame(), (CallLog{"C.Start", "P1.Start", "P2.Start", "P1.FixedUpdate",
                                "P2.FixedUpdate", "C.FixedUpdate", "P1.Update", "P2.Update",
                                "C.Update", "P1.LateUpdate", "P2.LateUpdate", "C.LateUpdate"}));
    // Frame 2: no second Start.
    EXPECT_EQ(Frame(),
              (CallLog{"P1.FixedUpdate", "P2.FixedUpdate", "C.FixedUpdate", "P1.Update",
                       "P2.Update", "C.Update", "P1.LateUpdate", "P2.LateUpdate", "C.LateUpdate"}));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject& a = scene.CreateGameObject("A");
    Probe& pa = AddProbe(a, "A");
    // Gets A's own Start out of the way, so that the frames below show only what the hook causes.
    engine.Tick();
    Take();

    pa.onUpdate = [&] {
        AddProbe(a, "B");  // on the same, already walked object
        GameObject& later = scene.CreateGameObject("Later");
        AddProbe(later, "L");  // a new root after A in the order
        // Comes last in the hook, because clearing it destroys the running closure through whose
        // captures the lines above reach a and pa.
        pa.onUpdate = nullptr;
    };
    // The Starts of this frame are already over when B and L appear. As neither has started,
    // neither gets an Update or LateUpdate, although both lie ahead in the walk.
    EXPECT_EQ(Frame(), (CallLog{"A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable", "L.Awake",
                                "L.OnEnable", "A.LateUpdate"}));
    // Starts run in the order of enabling, B then L, and from here both take their place in
    // hierarchy order.
    EXPECT_EQ(Frame(), (CallLog{"B.Start", "L.Start", "A.FixedUpdate", "B.FixedUpdate",
                                "L.FixedUpdate", "A.Update", "B.Update", "L.Update", "A.LateUpdate",
                                "B.LateUpdate", "L.LateUpdate"}));
}

TEST_F(SceneTest, ComponentEnabledDuringUpdateWaitsForItsStart) {
    GameObject& go = scene.CreateGameObject("Go");
    Probe& a = AddProbe(go, "A");
    Probe& b = AddProbe(go, "B");
    // Disabled before any frame has run, so B is awake but has no Start behind it, which the rest
    // of the test depends on.
    b.SetEnabled(false);
    EXPECT_EQ(Take(), (CallLog{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B.OnDisable"}));
    engine.Tick();
    EXPECT_EQ(Take(), (CallLog{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));

    a.onUpdate = [&] {
        b.SetEnabled(true);
        a.onUpdate = nullptr;
    };
    // B comes after A in the walk and is enabled by now, yet it gets neither Update nor
    // LateUpdate, because its Start has to come first.
    EXPECT_EQ(Frame(), (CallLog{"A.FixedUpdate", "A.Update", "B.OnEnable", "A.LateUpdate"}));
    EXPECT_EQ(Frame(), (CallLog{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(SceneTest, ActivationAwakesSubtreeParentFirstAndSkipsDisabledAndInactive) {
    // The tree is Root with A and B below it, and Off below A. The probes are added in another
    // order, so a log in order of adding would fail.
    GameObject& root = scene.CreateGameObject("Root");
    root.SetActive(false);
    GameObject& a = scene.CreateGameObject("A", &root.transform());
    GameObject& b = scene.CreateGameObject("B", &root.transform());
    GameObject& off = scene.CreateGameObject("Off", &a.transform());
    off.SetActive(false);
    AddProbe(b, "B");
    AddProbe(off, "Off");
    Probe& disabled = AddProbe(a, "A1");
    disabled.SetEnabled(false);
    AddProbe(a, "A2");
    AddProbe(root, "R");
    // Nothing runs while the root is inactive, not even for components whose own object is
    // switched on.
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(a.ActiveInHierarchy());

    root.SetActive(true);
    // Walks depth first, finishing A's subtree before B. Each component is awoken and enabled
    // before the next is awoken. A1 is disabled, so it gets Awake alone, and Off is left out
    // because its own switch is off.
    EXPECT_EQ(Take(), (CallLog{"R.Awake", "R.OnEnable", "A1.Awake", "A2.Awake", "A2.OnEnable",
                               "B.Awake", "B.OnEnable"}));

    // Deactivation disables only what had OnEnable; reactivation does not awake again.
    root.SetActive(false);
    EXPECT_EQ(Take(), (CallLog{"R.OnDisable", "A2.OnDisable", "B.OnDisable"}));
    root.SetActive(true);
    EXPECT_EQ(Take(), (CallLog{"R.OnEnable", "A2.OnEnable", "B.OnEnable"}));

    // The inactive grandchild wakes when it is switched on itself.
    off.SetActive(true);
    EXPECT_EQ(Take(), (CallLog{"Off.Awake", "Off.OnEnable"}));
    // Enabling a component on an inactive object waits for the object.
    root.SetActive(false);
    Take();
    // Only the component's switch changes here; OnEnable also needs the object to be active in the
    // hierarchy.
    disabled.SetEnabled(true);
    EXPECT_TRUE(Take().empty());
    root.SetActive(true);
    // A1 and Off now take part as well, as both were switched on in the meantime. Neither shows an
    // Awake, since each had its one already.
    EXPECT_EQ(Take(),
              (CallLog{"R.OnEnable", "A1.OnEnable", "A2.OnEnable", "Off.OnEnable", "B.OnEnable"}));
}

TEST_F(SceneTest, ContainerConstructsBeforeAwakeOnActivation) {
    Container container(scene);
    // The scene is given a pointer to a local that dies before the fixture's scene does, so it has
    // to be taken back before the test ends, as it is below.
    scene.SetContainer(&container);
    GameObject& root = scene.CreateGameObject("Root");
    root.SetActive(false);
    GameObject& child = scene.CreateGameObject("Child", &root.transform());
    AddProbe(root, "R");
    AddProbe(child, "C");
    root.SetActive(true);
    // The whole subtree is constructed before the first Awake, so an Awake can already rely on
    // what other components of the subtree were given.
    EXPECT_EQ(Take(), (CallLog{"R.Construct", "C.Construct", "R.Awake", "R.OnEnable", "C.Awake",
                               "C.OnEnable"}));
    AddProbe(child, "D");
    EXPECT_EQ(Take(), (CallLog{"D.Construct", "D.Awake", "D.OnEnable"}));

    // Without a container, components still awake and are enabled; only the Construct call falls
    // away.
    scene.SetContainer(nullptr);
    AddProbe(child, "E");
    EXPECT_EQ(Take(), (CallLog{"E.Awake", "E.OnEnable"}));
}

TEST_F(SceneTest, StartWaitsWhileDisabledAndRunsOnce) {
    GameObject& go = scene.CreateGameObject("Go");
    Probe& p = AddProbe(go, "P");
    p.SetEnabled(false);
    Take();
    // Two frames pass with P disabled, which must neither start it nor use up its Start.
    engine.Tick();
    engine.Tick();
    EXPECT_TRUE(Take().empty());
    p.SetEnabled(true);  // between frames: first enabled long ago, so the next frame starts it
    EXPECT_EQ(Take(), (CallLog{"P.OnEnable"}));
    EXPECT_EQ(Frame(), (CallLog{"P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}));
    // Switching off and on again between frames gives the OnDisable and OnEnable pair, but no
    // second Start.
    p.SetEnabled(false);
    p.SetEnabled(true);
    EXPECT_EQ(Frame(),
              (CallLog{"P.OnDisable", "P.OnEnable", "P.FixedUpdate", "P.Update", "P.LateUpdate"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    GameObject& bChild = scene.CreateGameObject("BChild", &b.transform());
    Probe& pa = AddProbe(a, "A");
    Probe& pb = AddProbe(b, "B");
    Probe& pc = AddProbe(bChild, "BC");
    engine.Tick();
    Take();

    // One handle for each kind of thing that goes with B: the object, its child and a component on
    // that child. All of them have to become empty when B is freed.
    Handle<GameObject> hb = &b;
    Handle<GameObject> hChild = &bChild;
    Handle<Probe> hpc = &pc;
    Handle<Component> asComponent = hpc;  // handles convert to a base
    pa.onUpdate = [&] {
        // Called from A's Update, while the walk has yet to reach B. Freeing it at once would
        // leave the walk with a dead pointer.
        scene.Destroy(b);
        // The mark covers the whole subtree and its components at once, although nothing has been
        // freed yet.
        EXPECT_TRUE(b.IsDestroyed());
        EXPECT_TRUE(bChild.IsDestroyed());
        EXPECT_TRUE(pb.IsDestroyed());
        EXPECT_TRUE(pc.IsDestroyed());
        EXPECT_TRUE(hb);  // still readable until freed
        // A handle thus has three states: alive, queued but still readable, and empty. Testing the
        // handle itself tells only whether the object has been freed.
        EXPECT_FALSE(hb.IsAlive());
    };
    // B and its child get no Update, LateUpdate once queued; finals run parent first.
    EXPECT_EQ(Frame(), (CallLog{"A.FixedUpdate", "B.FixedUpdate", "BC.FixedUpdate", "A.Update",
                                "A.LateUpdate", "B.OnDisable", "B.OnDestroy", "BC.OnDisable",
                                "BC.OnDestroy"}));
    // The frame has freed the objects by its end, so the handles test false and Get gives null
    // rather than an old address.
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hpc);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(hb.Get(), nullptr);
    EXPECT_EQ(scene.Roots(), (std::vector<GameObject*>{&a}));
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_EQ(scene.Find("B"), nullptr);
}

TEST_F(SceneTest, DestroyingAComponentRemovesOnlyIt) {
    GameObject& go = scene.CreateGameObject("Go");
    GameObject& child = scene.CreateGameObject("Child", &go.transform());
    Probe& p1 = AddProbe(go, "P1");
    AddProbe(go, "P2");
    Handle<Probe> h1 = &p1;
    scene.Destroy(p1);
    // P1 still sits on the object, but the lookup passes over it and returns P2, so the result is
    // not a queued component.
    EXPECT_EQ(go.GetComponent<Probe>()->IsDestroyed(), false);  // lookups skip the queued one
    Take();
    // Outside a frame the queue can be worked off at once, without waiting for the end of the next
    // frame.
    scene.FlushDestroyed();
    EXPECT_EQ(Take(), (CallLog{"P1.OnDisable", "P1.OnDestroy"}));
    EXPECT_FALSE(h1);
    // P2 is what remains; the transform does not count as one of the components here.
    EXPECT_EQ(go.Components().size(), 1u);
    EXPECT_EQ(go.transform().ChildCount(), 1u);
    EXPECT_FALSE(go.IsDestroyed());
    EXPECT_FALSE(child.IsDestroyed());
}

TEST_F(SceneTest, FinalsOnlyForWhatRan) {
    GameObject& never = scene.CreateGameObject("Never");
    never.SetActive(false);
    AddProbe(never, "N");  // never awoken: no OnDestroy
    GameObject& go = scene.CreateGameObject("Go");
    Probe& off = AddProbe(go, "Off");
    off.SetEnabled(false);  // awoken but disabled: OnDestroy without OnDisable
    Take();
    scene.Destroy(never);
    scene.Destroy(go);
    scene.FlushDestroyed();
    // Each final callback needs its counterpart to have run: OnDisable needs an OnEnable still in
    // force, and OnDestroy needs an Awake.
    EXPECT_EQ(Take(), (CallLog{"Off.OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, DestroyRequestedByFinalCallbacksRunsInFurtherPasses) {
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    GameObject& c = scene.CreateGameObject("C");
    GameObject& kept = scene.CreateGameObject("Kept");
    Probe& pa = AddProbe(a, "A");
    Probe& pb = AddProbe(b, "B");
    AddProbe(c, "C");
    AddProbe(kept, "K");
    pa.onDestroy = [&] {
        // C is not queued until A's finals run, so it is not in the pass being worked on.
        scene.Destroy(c);  // queued by a final: a second pass of the same flush
        // Made under the dying object: dies with it, never awoken, so no callbacks at all.
        AddProbe(scene.CreateGameObject("Late", &a.transform()), "Late");
    };
    // A live object moved under A after A's finals ran: A waits until K's finals ran too.
    pb.onDestroy = [&] { kept.transform().SetParent(&a.transform()); };
    Handle<GameObject> ha = &a;
    Take();
    scene.Destroy(a);
    scene.Destroy(b);
    scene.FlushDestroyed();
    // A and B make up the first pass. C was queued during it and follows, and K comes last. Late
    // is missing because it was never awoken.
    EXPECT_EQ(Take(), (CallLog{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy",
                               "C.OnDisable", "C.OnDestroy", "K.OnDisable", "K.OnDestroy"}));
    EXPECT_FALSE(ha);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(SceneTest, EndlessDestroyChainIsCappedAndContinuesNextFrame) {
    LogCapture capture;
    int made = 0;
    // Creates an object, queues it, and has its OnDestroy do the same again, so each pass of a
    // flush leaves exactly one object for the next pass.
    std::function<void()> spawn = [&] {
        GameObject& go = scene.CreateGameObject("Chain" + std::to_string(made++));
        Probe& p = AddProbe(go, "Chain");
        p.onDestroy = [&] {
            // Ends the chain at 40 objects, so the flushes further down can run it to its end.
            if (made < 40) {
                spawn();
            }
        };
        scene.Destroy(go);
    };
    spawn();
    scene.FlushDestroyed();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "after 16 passes"));
    // One object was made before the flush and one in each of its 16 passes, which gives 17. The
    // last of them is still waiting.
    EXPECT_EQ(made, 17);
    EXPECT_EQ(scene.ObjectCount(), 1u);  // queued, not lost
    // This flush again spends 16 passes and brings the count to 33. The next one makes the last 7
    // and frees them, so the third finds an empty queue.
    scene.FlushDestroyed();
    scene.FlushDestroyed();
    scene.FlushDestroyed();
    EXPECT_EQ(made, 40);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, FlushInsideAPassIsRefused) {
    LogCapture capture;
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    Probe& pa = AddProbe(a, "A");
    AddProbe(b, "B");
    engine.Tick();
    Take();
    pa.onUpdate = [&] {
        // A comes before B in the walk, so the request is made while the pass still has B ahead of
        // it.
        scene.Destroy(b);
        scene.FlushDestroyed();  // B is later in this walk: it must not be freed under it
        pa.onUpdate = nullptr;
    };
    // Reads as if the flush had not been called: B gets no Update once queued, and its finals come
    // at the end of the frame.
    EXPECT_EQ(Frame(), (CallLog{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "A.LateUpdate",
                                "B.OnDisable", "B.OnDestroy"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "FlushDestroyed during a frame pass"));
}

TEST_F(SceneTest, SceneTeardownRunsFinalCallbacks) {
    // Declared outside the block so that it outlives the engine, whose teardown still writes the
    // final callbacks to it.
    CallLog outside;
    {
        // A second engine, because the fixture's own is torn down only after the test body, too
        // late to be checked here.
        Engine other(EngineOptions{.fixedFrameTime = true});
        GameObject& go = other.GetScene().CreateGameObject("Go");
        go.AddComponent<Probe>(outside, "P");
        other.GetScene()
            .CreateGameObject("Child", &go.transform())
            .AddComponent<Probe>(outside, "C");
        // Drops the Awake and OnEnable entries, so what remains after the block comes from the
        // teardown alone.
        outside.clear();
    }
    EXPECT_EQ(outside, (CallLog{"P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"}));
}

TEST_F(SceneTest, ReparentingChangesActivation) {
    GameObject& off = scene.CreateGameObject("Off");
    off.SetActive(false);
    GameObject& on = scene.CreateGameObject("On");
    GameObject& moved = scene.CreateGameObject("Moved", &off.transform());
    AddProbe(moved, "M");
    EXPECT_TRUE(Take().empty());
    // Moving from an inactive parent to an active one counts as activation. It is the first for
    // this object, so Awake comes as well.
    moved.transform().SetParent(&on.transform());
    EXPECT_EQ(Take(), (CallLog{"M.Awake", "M.OnEnable"}));
    // The way back disables M without destroying it, and Moved's own active switch is not touched.
    moved.transform().SetParent(&off.transform());
    EXPECT_EQ(Take(), (CallLog{"M.OnDisable"}));
}

// ---- Transform

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST_F(SceneTest, WorldPoseThroughParentsAndWhileInactive) {
    GameObject& parent = scene.CreateGameObject("Parent");
    GameObject& child = scene.CreateGameObject("Child", &parent.transform());
    parent.SetActive(false);  // pose maths does not depend on activity
    parent.transform().SetLocalPosition({1, 2, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({1, 0, 0});
    child.transform().SetLocalScale({1, 3, 1});

    // The parent's scale, turn and position apply in that order: (1, 0, 0) is doubled to (2, 0,
    // 0), turned by 90 degrees to (0, 2, 0), then moved by (1, 2, 0) to (1, 4, 0).
    ExpectNear(child.transform().Position(), {1, 4, 0}, "position");
    ExpectNear(child.transform().LossyScale(), {2, 6, 2}, "lossy scale");
    // The parent's turn by 90 degrees about z carries the x axis onto y. The result has length 1
    // in spite of the scales.
    ExpectNear(child.transform().Right(), {0, 1, 0}, "right");
    ExpectNear(child.transform().InverseTransformPoint(child.transform().TransformPoint({1, 2, 3})),
               {1, 2, 3}, "round trip");

    child.transform().SetPosition({-3, 2, 5});
    ExpectNear(child.transform().Position(), {-3, 2, 5}, "world set");
    // The same steps backwards: (-3, 2, 5) less (1, 2, 0) is (-4, 0, 5), turned back it is (0, 4,
    // 5), and half of that is (0, 2, 2.5).
    ExpectNear(child.transform().LocalPosition(), {0, 2, 2.5f}, "local from world");
    child.transform().SetRotation(Quaternion::Euler(0, 0, 30));
    // 30 degrees in the world less the parent's 90 is -60, which is reported as 300.
    EXPECT_NEAR(child.transform().LocalEulerAngles().z, 300, 1e-3);
    EXPECT_NEAR(child.transform().EulerAngles().z, 30, 1e-3);
}

TEST_F(SceneTest, SetParentKeepsWorldPoseOrLocalPose) {
    GameObject& a = scene.CreateGameObject("A");
    a.transform().SetLocalPosition({10, 0, 0});
    a.transform().SetLocalEulerAngles({0, 0, 90});
    a.transform().SetLocalScale({2, 2, 2});
    GameObject& item = scene.CreateGameObject("Item");
    item.transform().SetLocalPosition({10, 4, 0});
    item.transform().SetLocalEulerAngles({0, 0, 45});

    // With true the world pose stays, so the local position, turn and scale all have to be worked
    // out anew.
    item.transform().SetParent(&a.transform(), true);
    ExpectNear(item.transform().Position(), {10, 4, 0}, "kept position");
    EXPECT_NEAR(item.transform().EulerAngles().z, 45, 1e-3);
    // The parent doubles everything, so the item's own scale must have become 0.5.
    ExpectNear(item.transform().LossyScale(), {1, 1, 1}, "kept scale");
    // (10, 4, 0) less the parent's (10, 0, 0) is (0, 4, 0), turned back by 90 degrees it is (4, 0,
    // 0), and halved for the scale it is (2, 0, 0).
    ExpectNear(item.transform().LocalPosition(), {2, 0, 0}, "new local");
    EXPECT_EQ(scene.Roots(), (std::vector<GameObject*>{&a}));

    // With false the local numbers stay and are read against the world, so the item jumps. As a
    // new root it goes to the end of the list.
    item.transform().SetParent(nullptr, false);
    ExpectNear(item.transform().Position(), {2, 0, 0}, "local kept as world");
    EXPECT_EQ(scene.Roots(), (std::vector<GameObject*>{&a, &item}));

    LogCapture capture;
    item.transform().SetParent(&a.transform(), true);
    // The item is below A, so this would make A its own ancestor, and walks up or down the tree
    // would not end. A is left where it was.
    a.transform().SetParent(&item.transform());  // a cycle: refused
    EXPECT_EQ(a.transform().Parent(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot make 'A' a child of 'Item'"));
}

TEST_F(SceneTest, VersionGrowsWithOwnOrAncestorChange) {
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& child = scene.CreateGameObject("Child", &root.transform());
    GameObject& other = scene.CreateGameObject("Other");
    // Only compared with later readings: the test asks that the number grows with a change and
    // stays without one, not by how much.
    uint64_t v = child.transform().Version();
    other.transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child.transform().Version(), v) << "unrelated change";
    // The child itself is not touched. Its version still has to grow, because its world pose
    // depends on the root.
    root.transform().SetLocalEulerAngles({0, 0, 10});
    EXPECT_GT(child.transform().Version(), v) << "ancestor change";
    v = child.transform().Version();
    child.transform().SetLocalScale({2, 2, 2});
    EXPECT_GT(child.transform().Version(), v) << "own change";
    v = child.transform().Version();
    child.transform().SetParent(&other.transform());
    EXPECT_GT(child.transform().Version(), v) << "re-parent";
    v = child.transform().Version();
    // The root is no longer above the child after the move, so its changes must stop counting.
    root.transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(child.transform().Version(), v) << "former parent";
}

TEST_F(SceneTest, FindByPathSiblingsAndTags) {
    // Two panels with the same name below one menu, the first of them inactive and each with a
    // PlayButton, so that a path alone is ambiguous.
    GameObject& menu = scene.CreateGameObject("MainMenuScreen");
    GameObject& hidden = scene.CreateGameObject("Panel", &menu.transform());
    hidden.SetActive(false);
    GameObject& shown = scene.CreateGameObject("Panel", &menu.transform());
    GameObject& hiddenButton = scene.CreateGameObject("PlayButton", &hidden.transform());
    GameObject& button = scene.CreateGameObject("PlayButton", &shown.transform());
    button.SetTag("Player");
    hiddenButton.SetTag("Player");

    EXPECT_EQ(scene.Find("MainMenuScreen"), &menu);
    EXPECT_EQ(scene.Find("/MainMenuScreen"), &menu);
    // The first panel matches by name but is inactive, so the search has to go on to its sibling
    // of the same name.
    EXPECT_EQ(scene.Find("MainMenuScreen/Panel/PlayButton"), &button);
    // With inactive objects included, sibling order decides and the button below the hidden panel
    // comes first.
    EXPECT_EQ(scene.Find("MainMenuScreen/Panel/PlayButton", true), &hiddenButton);
    EXPECT_EQ(scene.Find("Panel"), nullptr);  // first segment names a root
    EXPECT_EQ(scene.Find("MainMenuScreen/Nope"), nullptr);
    EXPECT_EQ(scene.Find(""), nullptr);
    // Find on a transform looks at inactive children without being asked to, unlike the scene's
    // Find.
    EXPECT_EQ(menu.transform().Find("Panel/PlayButton"), &hiddenButton.transform());
    // Both buttons carry the tag, but the tag lookups pass over the one below the inactive panel.
    EXPECT_EQ(scene.FindWithTag("Player"), &button);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{&button}));

    EXPECT_EQ(shown.transform().GetSiblingIndex(), 1);
    shown.transform().SetAsFirstSibling();
    EXPECT_EQ(menu.transform().GetChild(0), &shown.transform());
    // The menu has two children, so an index of 99 becomes 1, the last place.
    hidden.transform().SetSiblingIndex(99);  // clamped
    EXPECT_EQ(hidden.transform().GetSiblingIndex(), 1);
    // The panels have changed places, so the same path now leads to the other button.
    EXPECT_EQ(menu.transform().Find("Panel/PlayButton"), &button.transform());
    EXPECT_TRUE(button.transform().IsChildOf(menu.transform()));
    EXPECT_FALSE(menu.transform().IsChildOf(button.transform()));
    EXPECT_EQ(button.transform().Root(), &menu.transform());
}

TEST_F(SceneTest, SiblingOrderDrivesUpdateOrder) {
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    AddProbe(a, "A");
    AddProbe(b, "B");
    engine.Tick();
    Take();
    // Done after a full frame, so an update order kept from that frame has to be given up.
    b.transform().SetAsFirstSibling();
    engine.Tick();
    EXPECT_EQ(Take(), (CallLog{"B.FixedUpdate", "A.FixedUpdate", "B.Update", "A.Update",
                               "B.LateUpdate", "A.LateUpdate"}));
}

TEST_F(SceneTest, ComponentLookups) {
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& off = scene.CreateGameObject("Off", &root.transform());
    off.SetActive(false);
    // Added before the root's probe, while the lists below expect the root's first: results follow
    // the hierarchy, not the order of adding.
    Probe& inactive = AddProbe(off, "I");
    Probe& own = AddProbe(root, "R");
    EXPECT_EQ(root.GetComponent<Probe>(), &own);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(), (std::vector<Probe*>{&own}));
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{&own, &inactive}));
    // The search upwards begins at the object itself and finds a component there even though the
    // object is inactive.
    EXPECT_EQ(off.GetComponentInParent<Probe>(), &inactive);
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(true).size(), 2u);
    std::vector<Component*> visited;
    // The false leaves out components on inactive objects, so just the root's probe is visited.
    scene.ForEachComponent([&](Component& c) { visited.push_back(&c); }, false);
    EXPECT_EQ(visited, (std::vector<Component*>{&own}));
}

// Holds data of its own, so that in a class with this base first the Component part does not lie
// at the start of the object.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
// Component is not the first base: a handle must still point at the whole object.
class MixedIn : public Listener, public Component {};

TEST_F(SceneTest, HandlesPointAtTheObjectWhateverItsBaseOrder) {
    GameObject& go = scene.CreateGameObject("Go");
    MixedIn& m = go.AddComponent<MixedIn>();
    Handle<MixedIn> h = &m;
    EXPECT_EQ(h.Get(), &m);
    // Writes through the handle and reads through the object; a handle holding the address of the
    // Component part would miss the field.
    h->heard = 4;
    EXPECT_EQ(m.heard, 4);
    Handle<Component> base = h;
    // Converting the handle has to move the pointer to the Component part, as a static_cast does,
    // and not just copy the address.
    EXPECT_EQ(base.Get(), static_cast<Component*>(&m));
    EXPECT_TRUE(base == h.Get());
    scene.Destroy(go);
    scene.FlushDestroyed();
    EXPECT_FALSE(h);
    EXPECT_FALSE(base);
}

// Lookups by a base class and by an interface that is not a Component, with the interface as
// the first base (so the cast moves the pointer), across classes that share the lookup table.
struct Hearing {
    virtual ~Hearing() = default;
    virtual int Ear() const = 0;
};
// Serves both as a component in its own right and as the base of another, so a lookup for it has
// two different classes to match.
class Speaker : public Component {};
class LoudSpeaker : public Hearing, public Speaker {
  public:
    int Ear() const override { return 7; }
};
// Has the interface as its second base, the opposite of LoudSpeaker, so the step from component to
// interface differs between the two classes.
class Microphone : public Component, public Hearing {
  public:
    int Ear() const override { return 3; }
};

TEST_F(SceneTest, LookupsByBaseAndInterfaceAcrossClasses) {
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& child = scene.CreateGameObject("Child", &root.transform());
    // Three classes on two objects: each lookup below must find the right one and pass over the
    // others.
    Microphone& mic = root.AddComponent<Microphone>();
    LoudSpeaker& loud = child.AddComponent<LoudSpeaker>();
    Speaker& plain = child.AddComponent<Speaker>();
    // Asked twice: the second answer comes from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        // The answers that find nothing are asked twice too, since a remembered no must be as
        // right as a remembered yes.
        EXPECT_EQ(root.GetComponent<Speaker>(), nullptr);
        // LoudSpeaker was added before the plain Speaker, so it is the first match by base class.
        EXPECT_EQ(child.GetComponent<Speaker>(), static_cast<Speaker*>(&loud));
        EXPECT_EQ(child.GetComponents<Speaker>(), (std::vector<Speaker*>{&loud, &plain}));
        // Stops the test on null, as the next line calls through the pointer.
        ASSERT_NE(child.GetComponent<Hearing>(), nullptr);
        EXPECT_EQ(child.GetComponent<Hearing>()->Ear(), 7);
        EXPECT_EQ(root.GetComponent<Hearing>(), static_cast<Hearing*>(&mic));
        EXPECT_EQ(scene.FindObjectsOfType<Hearing>(), (std::vector<Hearing*>{&mic, &loud}));
        // The child has no microphone, so this answer comes from the parent.
        EXPECT_EQ(child.GetComponentInParent<Microphone>(), &mic);
        EXPECT_EQ(root.GetComponent<LoudSpeaker>(), nullptr);
    }
    // A component queued for destruction is no longer found.
    scene.Destroy(loud);
    // The class of the queued component still matches, so what was learnt about classes must not
    // hide the check of each single component.
    EXPECT_EQ(child.GetComponent<Speaker>(), &plain);
    EXPECT_EQ(child.GetComponent<Hearing>(), nullptr);
}

// Frame callbacks reached through an intermediate base, or through an override that is not
// public, still run although the class itself declares none.
class UpdatesInBase : public Component {
  public:
    // Counts calls instead of logging, so these classes stay out of the probe's log.
    int updates = 0;
    void Update() override { ++updates; }
};
class InheritsUpdate : public UpdatesInBase {};
class PrivateLateUpdate : public Component {
  public:
    int lates = 0;

  private:
    void LateUpdate() override { ++lates; }
};
// Overrides nothing, so the update lists have no reason to hold it.
class NoCallbacks : public Component {};

TEST_F(SceneTest, FrameCallbacksReachInheritedAndNonPublicOverrides) {
    GameObject& go = scene.CreateGameObject("Go");
    auto& inherited = go.AddComponent<InheritsUpdate>();
    auto& hidden = go.AddComponent<PrivateLateUpdate>();
    // Placed between components that have callbacks, so leaving it out must not make the walk lose
    // the probe behind it.
    go.AddComponent<NoCallbacks>();
    AddProbe(go, "P");
    engine.Tick();
    engine.Tick();
    // Two frames give two calls each: no callback is missed, and none runs twice for being
    // declared in a base.
    EXPECT_EQ(inherited.updates, 2);
    EXPECT_EQ(hidden.lates, 2);
    // The probe, added last, still gets every pass in order.
    EXPECT_EQ(Take(), (CallLog{"P.Awake", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update",
                               "P.LateUpdate", "P.FixedUpdate", "P.Update", "P.LateUpdate"}));
}

// The update lists skip subtrees where nothing has a frame callback; a callback that arrives in
// one later, by a new component or by a move, is still reached, in hierarchy order.
TEST_F(SceneTest, UpdatesReachCallbacksAddedOrMovedBelowObjectsWithoutThem) {
    // Three separate roots, none of which has a frame callback anywhere below it at first.
    GameObject& world = scene.CreateGameObject("World");
    GameObject& room = scene.CreateGameObject("Room", &world.transform());
    GameObject& box = scene.CreateGameObject("Box", &room.transform());
    box.AddComponent<NoCallbacks>();
    GameObject& shelves = scene.CreateGameObject("Shelves");
    GameObject& shelf = scene.CreateGameObject("Shelf", &shelves.transform());
    shelf.AddComponent<NoCallbacks>();
    GameObject& loose = scene.CreateGameObject("Loose");
    GameObject& holder = scene.CreateGameObject("Holder", &loose.transform());
    // Runs one frame and keeps just its Update calls, so the Awake and Start entries of new probes
    // do not clutter the expected lists.
    auto updates = [&] {
        CallLog out;
        for (const std::string& call : Frame()) {
            // The dot matters: without it FixedUpdate and LateUpdate would match as well.
            if (call.ends_with(".Update")) {
                out.push_back(call);
            }
        }
        return out;
    };
    // A frame with nothing to call, so the lists have been built once, empty, before the first
    // change.
    EXPECT_EQ(updates(), CallLog{});

    struct Step {
        const char* what;
        std::function<void()> change;
        CallLog expected;
    };
    // The expected order follows the roots. A is below World, which comes before Shelves, so A
    // precedes B until Shelves is put first. Holder, once made a root, goes to the end, behind A
    // again.
    const Step steps[] = {
        {"a component added deep below objects without callbacks",
         [&] { AddProbe(box, "A"); },
         {"A.Update"}},
        {"a subtree with a callback moved below objects that never had one",
         [&] {
             // Holder gets its callback while still below Loose and then carries it over, so the
             // move alone has to make Shelves worth walking.
             AddProbe(holder, "B");
             holder.transform().SetParent(&shelf.transform());
         },
         {"A.Update", "B.Update"}},
        {"its new root put first",
         [&] { shelves.transform().SetAsFirstSibling(); },
         {"B.Update", "A.Update"}},
        {"moved back under a root of its own",
         [&] { holder.transform().SetParent(nullptr); },
         {"A.Update", "B.Update"}},
        // Changes that cannot touch the lists keep them; the rest must still be seen.
        {"an object without callbacks added and put first",
         [&] {
             // Front comes before everything else but has nothing to call, so the order of the
             // other calls must not change.
             GameObject& front = scene.CreateGameObject("Front");
             front.AddComponent<NoCallbacks>();
             front.transform().SetAsFirstSibling();
         },
         {"A.Update", "B.Update"}},
        {"a subtree without callbacks moved below the one with B",
         [&] { shelves.transform().SetParent(&holder.transform()); },
         {"A.Update", "B.Update"}},
        {"a callback added deep in that subtree",
         [&] { AddProbe(shelf, "C"); },
         {"A.Update", "B.Update", "C.Update"}},
        {"an object without callbacks destroyed",
         [&] { scene.Destroy(*scene.Find("Front")); },
         {"A.Update", "B.Update", "C.Update"}},
        {"a component with callbacks destroyed alone",
         [&] { scene.Destroy(*box.GetComponent<Probe>()); },
         {"B.Update", "C.Update"}},
        {"an object destroyed with the callback below it",
         [&] { scene.Destroy(shelves); },
         {"B.Update"}},
    };
    for (const Step& step : steps) {
        // Made between frames, so a new probe starts and gets its first Update in the very next
        // frame.
        step.change();
        // Twice: the frame after a change walks the lists the change left.
        EXPECT_EQ(updates(), step.expected) << step.what;
        EXPECT_EQ(updates(), step.expected) << step.what << " (next frame)";
    }
}

// A component that needs the changed-transform list, as the colliders do.
class Follower : public Component {
  public:
    // The class asks for the list with this constant alone; it overrides no callback and registers
    // nowhere.
    static constexpr bool kFollowsTransformChanges = true;
};

// Only transforms with a follower on or below them are listed as changed; one that gains a
// follower below, by a new component or by a move, is listed from then on.
TEST_F(SceneTest, ChangedTransformsAreThoseWithAFollowerOnOrBelow) {
    // Switched on before anything is built, so that later changes are recorded.
    scene.SetTrackTransformChanges(true);
    GameObject& room = scene.CreateGameObject("Room");
    GameObject& box = scene.CreateGameObject("Box", &room.transform());
    box.AddComponent<Follower>();
    GameObject& glow = scene.CreateGameObject("Glow");
    GameObject& holder = scene.CreateGameObject("Holder");
    GameObject& part = scene.CreateGameObject("Part");
    // Part starts as a root of its own, so that Holder has no follower below it until Part is
    // moved there.
    part.AddComponent<Follower>();
    std::vector<Transform*> changed;
    // Fetches the changes since the last call and turns them into names. Taking them also clears
    // them, so each step sees only its own.
    auto listed = [&] {
        scene.TakeChangedTransforms(changed);
        std::vector<std::string> names;
        for (Transform* t : changed) {
            names.push_back(t->gameObject().Name());
        }
        return names;
    };
    // Throws away what building the hierarchy has listed.
    listed();

    using Names = std::vector<std::string>;
    struct Step {
        const char* what;
        std::function<void()> change;
        Names expected;
    };
    // One entry stands for a whole subtree: moving Room lists Room but not Box, although Box moves
    // with it. A layer change and a queued destruction are listed too, not only movement.
    const Step steps[] = {
        {"a follower's parent moved",
         [&] {
             room.transform().SetLocalPosition({1, 0, 0});
         },
         {"Room"}},
        {"an object without one moved",
         [&] {
             glow.transform().SetLocalPosition({1, 0, 0});
         },
         {}},
        {"an empty holder moved",
         [&] {
             holder.transform().SetLocalPosition({1, 0, 0});
         },
         {}},
        {"a follower moved under it",
         [&] { part.transform().SetParent(&holder.transform()); },
         {"Part"}},
        {"the holder moved again",
         [&] {
             // The same move as two steps before, now listed because Part lies below. The answer
             // learnt earlier for Holder has to be given up.
             holder.transform().SetLocalPosition({2, 0, 0});
         },
         {"Holder"}},
        {"a follower added to the other object",
         [&] {
             // The follower is there before the move, so the move counts; the two changes together
             // give a single entry.
             glow.AddComponent<Follower>();
             glow.transform().SetLocalPosition({2, 0, 0});
         },
         {"Glow"}},
        {"a follower's layer changed", [&] { box.SetLayer(Layers::Ground); }, {"Box"}},
        {"a subtree with one destroyed", [&] { scene.Destroy(room); }, {"Room"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(listed(), step.expected) << step.what;
    }
}

// A component the scene lists, and one of its subclasses (which inherits the request).
class Marked : public Component {
  public:
    // Read from the class, so MarkedToo has it by inheritance and has to be found both as itself
    // and as a Marked.
    static constexpr bool kListedByScene = true;
    explicit Marked(std::string name = "") : name(std::move(name)) {}
    std::string name;
};
class MarkedToo : public Marked {
  public:
    using Marked::Marked;
};

// The listed lookups give what the whole-scene walk gives (GetComponentsInChildren from each
// root), in the same order, after every change of activity, parents, sibling order, components
// and destruction, including subtrees that held no listed component before.
TEST_F(SceneTest, ListedLookupsFollowEveryChangeOfTheHierarchy) {
    GameObject& ui = scene.CreateGameObject("UI");
    GameObject& panel = scene.CreateGameObject("Panel", &ui.transform());
    GameObject& popup = scene.CreateGameObject("Popup", &ui.transform());
    GameObject& room = scene.CreateGameObject("Room");  // nothing listed below it at first
    GameObject& shelf = scene.CreateGameObject("Shelf", &room.transform());
    // Added in an order unlike the hierarchy's, in which ui comes first, so a list kept in order
    // of adding would fail at the first step.
    panel.AddComponent<Marked>("panel");
    popup.AddComponent<MarkedToo>("popup");
    ui.AddComponent<Marked>("ui");
    auto names = [](const std::vector<Marked*>& found) {
        std::vector<std::string> out;
        for (const Marked* m : found) {
            out.push_back(m->name);
        }
        return out;
    };
    // The reference answer: goes through the roots in order and collects from the active objects
    // below each, without the scene's list of components.
    auto walked = [&] {
        std::vector<Marked*> out;
        for (GameObject* root : scene.Roots()) {
            for (Marked* m : root->GetComponentsInChildren<Marked>()) {
                out.push_back(m);
            }
        }
        return names(out);
    };
    // Filled by one step and destroyed by a later one, so the steps cannot be reordered freely.
    GameObject* late = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as built", [] {}},
        {"a parent deactivated", [&] { popup.SetActive(false); }},
        {"activated again", [&] { popup.SetActive(true); }},
        {"siblings reordered", [&] { popup.transform().SetAsFirstSibling(); }},
        {"a listed one added below an unlisted subtree",
         [&] { shelf.AddComponent<Marked>("shelf"); }},
        {"that subtree made the first root", [&] { room.transform().SetAsFirstSibling(); }},
        {"a listed one moved under an unlisted object",
         [&] {
             // Gets its component while still a root, so the later move under Holder has to bring
             // an existing entry to a new place in the order.
             late = &scene.CreateGameObject("Late");
             late->AddComponent<MarkedToo>("late");
             GameObject& holder = scene.CreateGameObject("Holder", &shelf.transform());
             late->transform().SetParent(&holder.transform());
         }},
        {"the root above it deactivated", [&] { room.SetActive(false); }},
        {"and activated", [&] { room.SetActive(true); }},
        {"a listed component queued for destruction",
         [&] { scene.Destroy(*panel.GetComponent<Marked>()); }},
        {"an object queued for destruction", [&] { scene.Destroy(*late); }},
        {"the queue freed", [&] { scene.FlushDestroyed(); }},
        {"a subtree moved to the root", [&] { shelf.transform().SetParent(nullptr); }},
    };
    for (const Step& step : steps) {
        step.change();
        // Worked out after the change and before the listed lookup, so both look at the same
        // hierarchy.
        const std::vector<std::string> expected = walked();
        EXPECT_EQ(names(scene.FindObjectsOfType<Marked>()), expected) << step.what;
        std::vector<std::string> subclass, expectedToo;
        // The subclass has its own lookup, which must leave out plain Marked components and keep
        // the same order.
        for (const MarkedToo* m : scene.FindObjectsOfType<MarkedToo>()) {
            subclass.push_back(m->name);
        }
        for (GameObject* root : scene.Roots()) {
            for (const MarkedToo* m : root->GetComponentsInChildren<MarkedToo>()) {
                expectedToo.push_back(m->name);
            }
        }
        EXPECT_EQ(subclass, expectedToo) << step.what;
        // The lookup for one object has to agree with the front of the full list, and give null
        // when there is none.
        Marked* first = scene.FindObjectOfType<Marked>();
        EXPECT_EQ(first ? first->name : "", expected.empty() ? "" : expected.front()) << step.what;
    }
    // Both ways could agree and still be wrong, so the end result is also written out. The popup
    // is first below ui, and shelf comes last as the newest root.
    EXPECT_EQ(walked(), (std::vector<std::string>{"ui", "popup", "shelf"}));
}

// Every change the main camera depends on is seen at the next ask, with the answer kept between.
TEST_F(SceneTest, MainCameraFollowsTagActivityEnabledAndDestruction) {
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    Camera& ca = a.AddComponent<Camera>();
    Camera& cb = b.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &ca);  // none tagged: the first active one
    struct Step {
        const char* what;
        std::function<void()> change;
        // Null here does not mean that no camera is expected; it stands for the camera on C, which
        // does not exist while the table is built.
        Camera* expected;
    };
    GameObject* c = nullptr;
    // The tag goes before the order, and the order decides when no usable camera is tagged. Moving
    // B to the front therefore changes the answer only because B was untagged just before.
    const Step steps[] = {
        {"tag B", [&] { b.SetTag("MainCamera"); }, &cb},
        {"disable B's camera", [&] { cb.SetEnabled(false); }, &ca},
        {"enable it again", [&] { cb.SetEnabled(true); }, &cb},
        {"deactivate B", [&] { b.SetActive(false); }, &ca},
        {"activate B", [&] { b.SetActive(true); }, &cb},
        {"untag B", [&] { b.SetTag("Untagged"); }, &ca},
        {"B first", [&] { b.transform().SetAsFirstSibling(); }, &cb},
        {"new tagged camera",
         [&] {
             // C is tagged before it has a camera, so adding the component has to renew the answer
             // by itself. B was untagged earlier and does not compete.
             c = &scene.CreateGameObject("C");
             c->SetTag("MainCamera");
             c->AddComponent<Camera>();
         },
         nullptr},
        {"destroy it", [&] { scene.Destroy(*c); }, &cb},
        {"destroy B's camera", [&] { scene.Destroy(cb); }, &ca},
    };
    for (const Step& step : steps) {
        step.change();
        // Looked up after the change, when C has its camera. The steps with a camera of their own
        // do not touch c.
        Camera* expected = step.expected ? step.expected : c->GetComponent<Camera>();
        EXPECT_EQ(Camera::Main(scene), expected) << step.what;
        // The second ask has no change before it, so it checks the kept answer.
        EXPECT_EQ(Camera::Main(scene), expected) << step.what << " (asked again)";
    }
    // Frees the cameras that were only queued so far; the main camera must still be A's, not one
    // of those freed.
    scene.FlushDestroyed();
    EXPECT_EQ(Camera::Main(scene), &ca);
}

TEST(LayersTest, NamesAndIndices) {
    // Each pair is checked both ways, so a layer whose name and index disagree fails in at least
    // one direction.
    const std::pair<const char*, int> table[] = {
        {"Default", Layers::Default},
        {"IgnoreCollision", Layers::IgnoreCollision},
        {"UI", Layers::UI},
        {"Ground", Layers::Ground},
    };
    for (auto [name, index] : table) {
        EXPECT_EQ(Layers::NameToLayer(name), index) << name;
        EXPECT_STREQ(Layers::LayerToName(index), name);
    }
    // A name without a layer gives -1, which is not the index of a layer, so a caller can tell it
    // from Default.
    EXPECT_EQ(Layers::NameToLayer("Water"), -1);
    EXPECT_STREQ(Layers::LayerToName(7), "");
    EXPECT_STREQ(Layers::LayerToName(-1), "");
}

}  // namespace
}  // namespace bh
