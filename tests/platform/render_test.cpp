// Cameras, materials, meshes, particles and trails as game code sees them (no drawing).
#include "platform/render.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/probe.h"
#include "platform/tween_material.h"

namespace bh {
namespace {

// Compares each component by absolute difference, so eps is in world units or pixels, whichever
// the caller passes. A failure is reported here and not at the calling line, and the test goes on.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// gtest builds a new fixture for each test, so the cameras of one test cannot change which camera
// another test finds as the main one.
struct CameraFixture : ::testing::Test {
    test::SceneHarness h;
    // Sets the pixel size itself, so the mapping does not depend on the engine's screen. The
    // camera belongs to the scene, and the reference holds until the object's destruction is
    // carried out by a frame.
    Camera& MakeCamera(Vector3 position, Vector3 euler, int w = 1080, int hgt = 1920) {
        GameObject& go = h.scene.CreateGameObject("Camera");
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        Camera& c = go.AddComponent<Camera>();
        c.SetPixelSize(w, hgt);
        return c;
    }
};

TEST_F(CameraFixture, WorldAndScreenPointsRoundTrip) {
    struct Case {
        Vector3 position, euler;
        float fov;
    } cases[] = {
        {{0, 4.4f, -10}, {11.02f, 0, 0}, 60},
        {{3, 1, -5}, {0, 30, 0}, 71.64f},
        {{-2, 8, 0}, {45, -20, 10}, 40},
    };
    // One point at the world origin and one to each side of it, at different heights and depths,
    // so that an error in a single axis or sign shows up.
    const Vector3 worlds[] = {{0, 0, 0}, {1.5f, 2, 3}, {-4, 0.5f, 8}};
    for (const Case& c : cases) {
        Camera& cam = MakeCamera(c.position, c.euler);
        cam.fieldOfView = c.fov;
        for (const Vector3& w : worlds) {
            Vector3 s = cam.WorldToScreenPoint(w);
            // s.z is the distance in front of the camera, which the way back needs. A point at or
            // behind the camera has no usable inverse, so the test stops here if a case is badly
            // chosen.
            ASSERT_GT(s.z, 0);
            ExpectNear(cam.ScreenToWorldPoint(s), w);
            Vector3 vp = cam.WorldToViewportPoint(w);
            ExpectNear(cam.ViewportToWorldPoint(vp), w);
            // A viewport point is a fraction of the picture, so 0.5 is pixel 540 at the default
            // width of 1080. The tolerance is wider because the multiplication enlarges the
            // rounding error too.
            EXPECT_NEAR(vp.x * 1080, s.x, 1e-2f);
        }
        // Destroy only queues the object; the frame that follows frees it, so each case works with
        // a camera of its own.
        h.scene.Destroy(cam.gameObject());
        h.Frame();
    }
}

TEST_F(CameraFixture, ScreenAxesFollowTheCamera) {
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0}, 540, 960);
    // A point straight ahead is the screen centre, at its distance.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {270, 480, 10});
    // +x is to the right, +y up; the top edge at the distance is tan(fov / 2) x distance up.
    Vector3 right = cam.WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(right.x, 270);
    // Relies on the default field of view of 60 degrees, of which half lies above the centre: 10 x
    // tan(30) is about 5.77 units at distance 10.
    float top = 10 * std::tan(30 * Mathf::Deg2Rad);
    // The top edge is y = 960 and not 0, so screen y is counted upwards from the bottom.
    ExpectNear(cam.WorldToScreenPoint({0, top, 0}), {270, 960, 10});
    // The field of view is vertical, so the half width is the half height times the aspect: 5.77 x
    // 540 / 960 is about 3.25 units at the right edge.
    ExpectNear(cam.ScreenToWorldPoint({540, 480, 10}), {top * 540.0f / 960.0f, 0, 0});
    Ray ray = cam.ScreenPointToRay({270, 480});
    ExpectNear(ray.direction, {0, 0, 1});
}

// The camera keeps its view matrix and focal factor between calls: after every kind of change,
// a camera that has been mapping points all along must map them exactly as a camera made just
// now with the same pose and settings.
TEST_F(CameraFixture, AKeptCameraMapsPointsAsANewOneAfterEachChange) {
    // Two possible parents with different positions, so that moving the camera from one to the
    // other changes its world pose although its local pose stays.
    GameObject& rig = h.scene.CreateGameObject("Rig");
    GameObject& other = h.scene.CreateGameObject("OtherRig");
    other.transform().SetPosition({5, -2, 1});
    GameObject& go = h.scene.CreateGameObject("Camera", &rig.transform());
    go.transform().SetLocalPosition({0, 4.4f, -10});
    Camera& cam = go.AddComponent<Camera>();
    cam.SetPixelSize(1080, 1920);
    const Vector3 worlds[] = {{0, 0, 0}, {1.5f, 2, 3}, {-4, 0.5f, 8}};
    // Builds the reference camera as a sibling with the same local pose, not with the same world
    // pose. Both then go through the same arithmetic from the same inputs, which is what allows an
    // exact comparison.
    auto expectLikeANewCamera = [&](const char* change) {
        GameObject& fresh = h.scene.CreateGameObject("Fresh", go.transform().Parent());
        fresh.transform().SetLocalPosition(go.transform().LocalPosition());
        fresh.transform().SetLocalRotation(go.transform().LocalRotation());
        Camera& ref = fresh.AddComponent<Camera>();
        ref.fieldOfView = cam.fieldOfView;
        ref.SetPixelSize(cam.PixelWidth(), cam.PixelHeight());
        for (const Vector3& w : worlds) {
            const Vector3 got = cam.WorldToScreenPoint(w), want = ref.WorldToScreenPoint(w);
            // Exact equality on purpose: a tolerance could hide a kept matrix that is slightly out
            // of date.
            EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z) << change;
            const Vector3 back = cam.ScreenToWorldPoint({100, 200, 5});
            const Vector3 wantBack = ref.ScreenToWorldPoint({100, 200, 5});
            EXPECT_TRUE(back.x == wantBack.x && back.y == wantBack.y && back.z == wantBack.z)
                << change;
        }
        // The frame frees the reference camera, and also carries the kept camera across a frame
        // boundary before the next change.
        h.scene.Destroy(fresh);
        h.Frame();
    };
    expectLikeANewCamera("first use");
    go.transform().SetLocalPosition({1, 3, -8});
    expectLikeANewCamera("camera moved");
    // Sets the position the camera already has, so an update that is skipped because nothing
    // differs must still leave right values behind.
    go.transform().SetLocalPosition({1, 3, -8});
    expectLikeANewCamera("camera set where it was");
    go.transform().SetLocalEulerAngles({11, 5, 0});
    expectLikeANewCamera("camera turned");
    // From here the camera's own transform is untouched and only its parent changes, so watching
    // local changes alone would miss these steps.
    rig.transform().SetPosition({2, 0, 0});
    expectLikeANewCamera("rig moved");
    rig.transform().SetEulerAngles({0, 20, 0});
    expectLikeANewCamera("rig turned");
    rig.transform().SetLocalScale({2, 2, 2});
    expectLikeANewCamera("rig scaled");
    // With false the local pose is kept, so the world pose jumps to the one under the other rig.
    go.transform().SetParent(&other.transform(), false);
    expectLikeANewCamera("re-parented");
    other.transform().Translate({0, 1, 0});
    expectLikeANewCamera("new parent moved");
    // The field of view and the pixel size are not part of the transform, so they have to renew
    // the focal factor by themselves.
    cam.fieldOfView = 71.64f;
    expectLikeANewCamera("field of view");
    cam.SetPixelSize(540, 1170);
    expectLikeANewCamera("pixel size");
    expectLikeANewCamera("nothing changed");
}

TEST_F(CameraFixture, PixelSizeDefaultsToTheEngineScreen) {
    // Set before the camera exists, and no pixel size is given to the camera, so the sizes below
    // can come only from the engine. The aspect is width over height: 1080 / 2400 = 0.45.
    h.engine.GetInput().SetScreen({.width = 1080, .height = 2400});
    GameObject& go = h.scene.CreateGameObject("Camera");
    Camera& cam = go.AddComponent<Camera>();
    EXPECT_EQ(cam.PixelWidth(), 1080);
    EXPECT_EQ(cam.PixelHeight(), 2400);
    EXPECT_FLOAT_EQ(cam.Aspect(), 0.45f);
}

TEST_F(CameraFixture, MainIsTheTaggedActiveCameraElseTheFirstActive) {
    Camera& a = MakeCamera({}, {});
    Camera& b = MakeCamera({}, {});
    EXPECT_EQ(Camera::Main(h.scene), &a);
    b.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(h.scene), &b);
    // B keeps its tag while inactive, so this shows that activity is checked before the tag
    // counts.
    b.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(h.scene), &a);
    // B is still inactive at this point, so disabling A's component leaves no candidate at all.
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(h.scene), nullptr);

    // One candidate left among several cameras: UI cameras never count, and a camera queued for
    // destruction is gone at once.
    b.gameObject().SetActive(true);
    Camera& ui = MakeCamera({}, {});
    // Tagged like B, and still passed over: drawing over the canvas rules a camera out whatever
    // its tag.
    ui.drawsOverCanvas = true;
    ui.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(h.scene), &b);
    a.SetEnabled(true);
    // With no tag left on a usable camera, the order in the scene decides again, and A comes
    // before B.
    b.gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(h.scene), &a);
    // Only queued here, yet the next line already expects B; the frame after it then really frees
    // A and must not change the answer.
    h.scene.Destroy(a.gameObject());
    EXPECT_EQ(Camera::Main(h.scene), &b);
    h.Frame();
    EXPECT_EQ(Camera::Main(h.scene), &b);
    GameObject& holder = h.scene.CreateGameObject("Holder");
    holder.SetActive(false);
    GameObject& inside = h.scene.CreateGameObject("Inside", &holder.transform());
    // Enabled itself but below an inactive parent, so it does not count until the holder is
    // activated further down.
    Camera& c = inside.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(h.scene), &b);
    // The UI camera is still there after B is gone, so the null answer below also shows that it is
    // no last resort.
    h.scene.Destroy(b.gameObject());
    h.Frame();
    EXPECT_EQ(Camera::Main(h.scene), nullptr);
    holder.SetActive(true);
    EXPECT_EQ(Camera::Main(h.scene), &c);
}

TEST(MaterialTest, InstancesAreClonedOnceAndSharedMaterialsStayShared) {
    test::SceneHarness h;
    auto shared = Material::Create("wood", Color(0.5f, 0.4f, 0.3f));
    // Both renderers are given the same material object, not copies, which the pointer comparisons
    // below depend on.
    auto& a = h.scene.CreateGameObject("A").AddComponent<MeshRenderer>(Mesh::Box(), shared);
    auto& b = h.scene.CreateGameObject("B").AddComponent<MeshRenderer>(Mesh::Box(), shared);

    // Changing the shared material shows on both.
    shared->SetColor("_Color", Color(0, 0, 1));
    EXPECT_EQ(a.DrawMaterials()[0]->GetColor("_Color"), Color(0, 0, 1));
    EXPECT_EQ(b.DrawMaterials()[0]->GetColor("_Color"), Color(0, 0, 1));

    // GetMaterial clones on first use only; the instance is what a draws from now on.
    Material& instance = a.GetMaterial();
    // Compares addresses: a clone on every call would have the same values and lose the changes
    // made through the earlier reference.
    EXPECT_EQ(&instance, &a.GetMaterial());
    EXPECT_NE(&instance, shared.get());
    instance.SetColor("_Color", Color::Black());
    EXPECT_EQ(a.DrawMaterials()[0]->GetColor("_Color"), Color::Black());
    EXPECT_EQ(shared->GetColor("_Color"), Color(0, 0, 1));
    EXPECT_EQ(b.DrawMaterials()[0].get(), shared.get());
    // SharedMaterial still names the material that was set, even while the renderer draws its own
    // instance.
    EXPECT_EQ(a.SharedMaterial(), shared);

    // A new shared material drops the instance.
    auto other = Material::Create("other", Color::White());
    // Without dropping the instance the renderer would go on drawing the black clone. The
    // reference taken from GetMaterial must not be used after this.
    a.SetSharedMaterial(other);
    EXPECT_FALSE(a.HasInstancedMaterials());
    EXPECT_EQ(a.DrawMaterials()[0], other);
}

TEST(MaterialTest, PropertiesExistByNameAndTransparencyIsOpacity) {
    Material m("plain");
    EXPECT_FALSE(m.HasProperty("_Color"));
    // The second argument is what a missing property reads as; reading does not create it.
    EXPECT_EQ(m.GetFloat("_UVRotation", 7), 7);
    m.SetFloat("_UVRotation", 90);
    EXPECT_TRUE(m.HasProperty("_UVRotation"));
    EXPECT_EQ(m.GetFloat("_UVRotation"), 90);
    // A property read with the wrong type gives the fallback.
    EXPECT_EQ(m.GetColor("_UVRotation", Color::Clear()), Color::Clear());

    EXPECT_FALSE(m.IsTransparent());
    m.SetFloat("_Transparency", 0.25f);
    // The value is used as opacity, so 0.25 means a quarter visible. There is no _Color yet, and
    // its alpha then counts as 1.
    EXPECT_FLOAT_EQ(m.FinalAlpha(), 0.25f);
    m.SetColor("_Color", Color(1, 1, 1, 0.5f));
    // The two factors multiply: 0.25 x 0.5 = 0.125.
    EXPECT_FLOAT_EQ(m.FinalAlpha(), 0.125f);
    EXPECT_TRUE(m.IsTransparent());

    // An offset alone makes the property exist, with a null texture, so HasProperty does not
    // promise that there is a texture to draw.
    m.SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    m.SetTexture("_MainTex", Texture::Named("checker"));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), (Vector2{0.5f, 0}));  // kept with a new texture
    EXPECT_EQ(m.GetTexture("_MainTex"), Texture::Named("checker"));
    EXPECT_EQ(Texture::Named("no-such-texture"), nullptr);
}

// A shelf fading in and out, a stove burner tinted on its second material: the tween changes the
// renderer's own instance, never the shared material, and dies with the renderer.
TEST(MaterialTweenTest, FloatAndColourTweensChangeTheRenderersOwnMaterial) {
    test::SceneHarness h;
    // Frames are 1/60 s long here whatever the real time, so 30 of them are half of a one-second
    // tween.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            h.engine.Tick();
        }
    };
    auto shared = Material::Create("shared", Color::White());
    GameObject& go = h.scene.CreateGameObject("Shelf");
    auto& renderer = go.AddComponent<MeshRenderer>(Mesh::Box(), shared);
    // Replaces the one-material list with two slots. Slot 0 is still the shared material, so a
    // tween that wrote to it directly would be caught below.
    renderer.SetSharedMaterials({shared, Material::Create("burner", Color(0, 0, 0, 1))});
    TweenMaterialFloat(h.engine.Tweens(), renderer, 0, "_Transparency", 0, 1).SetEase(Ease::Linear);
    TweenMaterialColor(h.engine.Tweens(), renderer, 1, "_Color", Color(1, 0.5f, 0, 1), 1)
        .SetEase(Ease::Linear);
    TweenMaterialFloat(h.engine.Tweens(), renderer, 5, "_Transparency", 0, 1);  // no such slot
    frames(30);
    // The property is missing at first and fades from fully opaque: halfway from 1 to 0 is 0.5. In
    // slot 1 green goes from 0 to 0.5, so it is at 0.25.
    EXPECT_NEAR(renderer.GetMaterials()[0]->GetFloat("_Transparency"), 0.5f, 0.02f);
    EXPECT_NEAR(renderer.GetMaterials()[1]->GetColor("_Color").g, 0.25f, 0.02f);
    EXPECT_FALSE(shared->HasProperty("_Transparency"));
    // One frame more than the 60 needed, so rounding in the summed frame times cannot leave the
    // tweens just short. The end values are then set exactly, hence no tolerance.
    frames(31);
    EXPECT_EQ(renderer.GetMaterials()[0]->GetFloat("_Transparency"), 0.0f);
    EXPECT_EQ(renderer.GetMaterials()[1]->GetColor("_Color"), Color(1, 0.5f, 0, 1));

    TweenMaterialFloat(h.engine.Tweens(), renderer, 0, "_Transparency", 1, 1);
    // The first frame ends with the object freed, and the second gives the tweens a turn with the
    // renderer gone.
    h.scene.Destroy(go);
    frames(2);
    EXPECT_EQ(h.engine.Tweens().ActiveCount(), 0u);
}

TEST(MeshTest, ShapesAreClosedAndFaceOutwards) {
    // A profile of radius and height from bottom to top. The first point lies on the axis, which
    // closes the bottom without a cap.
    const std::vector<Vector2> bottle = {
        {0.0f, -0.4f}, {0.16f, -0.4f}, {0.17f, 0.08f}, {0.06f, 0.3f}, {0.06f, 0.4f}};
    for (const auto& mesh : {Mesh::Box(), Mesh::Sphere(), Mesh::Cylinder(), Mesh::Capsule(),
                             Mesh::Lathe(bottle, 16)}) {
        SCOPED_TRACE(mesh->Name());
        ASSERT_FALSE(mesh->Indices().empty());
        ASSERT_EQ(mesh->Indices().size() % 3, 0u);
        Vector3 centre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
        // Every triangle's winding normal points away from the centre of these convex-ish shapes.
        int inward = 0;
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        for (size_t i = 0; i < idx.size(); i += 3) {
            Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            // Only the direction matters, so the normal is not scaled to length 1. A triangle with
            // no area gives a zero normal and is not counted as inward.
            Vector3 n = Vector3::Cross(b - a, c - a);
            if (Vector3::Dot(n, (a + b + c) / 3 - centre) < 0) {
                ++inward;
            }
        }
        EXPECT_EQ(inward, 0);
    }
    // The pointers are compared, so this asks for one shared mesh and not for two equal ones.
    EXPECT_EQ(Mesh::Box(), Mesh::Box());  // built once
    // The radius is 0.5 and the half height 1, so the cylinder is two units tall.
    ExpectNear(Mesh::Cylinder()->BoundsMax(), {0.5f, 1, 0.5f});
    // A lathe with an open bottom (radius 0) and a capped top has a side and a cap.
    EXPECT_EQ(Mesh::Lathe(bottle)->SubMeshes().size(), 2u);
}

// A mesh given a builder runs it at the first read, whichever part is read first, and then
// reads as the mesh made from that geometry at once.
TEST(MeshTest, AMeshMadeWhenFirstReadReadsAsTheGeometryGiven) {
    const auto shape = Mesh::Lathe({{0.0f, 0.0f}, {0.3f, 0.0f}, {0.2f, 0.5f}, {0.1f, 0.9f}}, 8);
    const Mesh::Geometry geometry{shape->Vertices(), shape->Indices(), shape->SubMeshes()};
    // One reader for each part, each used on a new mesh, since only the first read of a mesh can
    // start the builder.
    const std::vector<std::function<void(const Mesh&)>> firstReads = {
        [](const Mesh& m) { (void)m.Vertices(); }, [](const Mesh& m) { (void)m.Indices(); },
        [](const Mesh& m) { (void)m.SubMeshes(); }, [](const Mesh& m) { (void)m.BoundsMin(); },
        [](const Mesh& m) { (void)m.BoundsMax(); }};
    for (size_t i = 0; i < firstReads.size(); ++i) {
        SCOPED_TRACE(i);
        int runs = 0;
        // The builder refers to runs and geometry outside itself, so both have to live as long as
        // the mesh may still build.
        const Mesh later("later", [&] {
            ++runs;
            return geometry;
        });
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(later.Name(), "later");
        firstReads[i](later);
        EXPECT_EQ(runs, 1);
        ASSERT_EQ(later.Vertices().size(), shape->Vertices().size());
        for (size_t v = 0; v < later.Vertices().size(); ++v) {
            EXPECT_EQ(later.Vertices()[v].position, shape->Vertices()[v].position);
        }
        EXPECT_EQ(later.Indices(), shape->Indices());
        ASSERT_EQ(later.SubMeshes().size(), shape->SubMeshes().size());
        EXPECT_EQ(later.SubMeshes().back().indexCount, shape->SubMeshes().back().indexCount);
        EXPECT_EQ(later.BoundsMin(), shape->BoundsMin());
        EXPECT_EQ(later.BoundsMax(), shape->BoundsMax());
        // The comparisons above read all the parts again, and none of them may have started the
        // builder a second time.
        EXPECT_EQ(runs, 1);
    }
}

TEST(MatrixTest, InverseUndoesATransform) {
    // Different scales on each axis, so an inverse that merely transposes the rotation would fail.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    ExpectNear(m.MultiplyPoint3x4({0, 0, 0}), {1, 2, 3});
}

// The camera's view is the shortcut's inverse of its pose: every entry is the value the general
// inverse gives, bit for bit (a zero may differ only in sign), for turned, scaled and plain poses
// and for a singular one.
TEST(MatrixTest, TheAffineInverseIsTheGeneralInverse) {
    struct Case {
        Vector3 t;
        Vector3 euler;
        Vector3 s;
    } cases[] = {
        {{0, 4.4f, -10}, {11, 0, 0}, {1, 1, 1}},  // a camera tilted about x alone
        {{1, 2, 3}, {10, 20, 30}, {2, 3, 4}},
        {{-7.25f, 0.1f, 1e3f}, {-35, 190, 0.5f}, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{3, -1, 2}, {90, 0, 90}, {0.5f, 1, 2}},
        {{5, 5, 5}, {1, 2, 3}, {0, 1, 1}},  // singular: both give the identity
    };
    // A fixed seed and a generator of its own give the same 200 poses on every run, so a failure
    // can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed](float range) {
        // Unsigned overflow wraps, which the generator relies on. The top 24 bits fit a float
        // exactly and give a value from 0 up to but not including 1, which is then stretched to
        // -range..range: a half becomes 0.
        seed = seed * 1664525u + 1013904223u;
        return (float(seed >> 8) / float(1u << 24) * 2 - 1) * range;
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (int i = 0; i < 200; ++i) {
        // Scales are 1 plus or minus at most 0.9, so they stay above zero and no random pose is
        // singular. Braces evaluate left to right, which keeps the sequence the same everywhere.
        all.push_back({{next(50), next(50), next(50)},
                       {next(180), next(180), next(180)},
                       {1 + next(0.9f), 1 + next(0.9f), 1 + next(0.9f)}});
    }
    for (const Case& c : all) {
        const Matrix4x4 m = Matrix4x4::TRS(c.t, Quaternion::Euler(c.euler), c.s);
        const Matrix4x4 general = m.Inverse(), affine = m.InverseAffine();
        for (size_t k = 0; k < 16; ++k) {
            const float g = general.m[k], a = affine.m[k];
            // Comparing bits catches a difference in the last digit and also accepts equal NaNs,
            // which == would reject. Zeros take the other branch, as 0 and -0 have different bits.
            EXPECT_TRUE(g == 0 ? a == 0 : std::bit_cast<uint32_t>(g) == std::bit_cast<uint32_t>(a))
                << "entry " << k << ": " << a << " for " << g << " at t (" << c.t.x << ", " << c.t.y
                << ", " << c.t.z << ") euler (" << c.euler.x << ", " << c.euler.y << ", "
                << c.euler.z << ")";
        }
    }
}

TEST(ParticleSystemTest, EmitsSimulatesAndDiesWithItsLifetime) {
    test::SceneHarness h;
    ParticleSystemDef def;
    // Keeps the system from emitting by itself, so the only particles are those from Emit, which
    // works although nothing is playing.
    def.playOnAwake = false;
    def.startLifetime = 0.5f;
    // With no start speed, gravity is the only thing that can move a particle.
    def.startSpeed = 0;
    def.gravityModifier = 1;
    def.startColor = Color(1, 0, 0, 1);
    def.endColor = Color(0, 0, 1, 0);
    GameObject& go = h.scene.CreateGameObject("Fx");
    go.transform().SetPosition({0, 10, 0});
    auto& ps = go.AddComponent<ParticleSystem>(def);
    EXPECT_FALSE(ps.IsPlaying());
    ps.Emit(3);
    ASSERT_EQ(ps.ParticleCount(), 3u);
    EXPECT_EQ(ps.GetParticles()[0].position, (Vector3{0, 10, 0}));

    ps.Simulate(0.25f);
    const Particle& p = ps.GetParticles()[0];
    EXPECT_LT(p.position.y, 10);  // gravity
    // Half of the 0.5 s lifetime has passed, so the colour is midway: red from 1 to 0 and alpha
    // from 1 to 0 are both 0.5.
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    // The age becomes 0.55 s, beyond the lifetime of 0.5 s. A system that neither plays nor holds
    // particles is no longer alive.
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystemTest, RateSimulationSpeedStopAndLooping) {
    test::SceneHarness h;
    ParticleSystemDef def;
    def.rateOverTime = 20;
    // Longer than all the time simulated here, so no particle dies and the counts show emission
    // alone: 20 a second for 0.5 s is 10.
    def.startLifetime = 10;
    def.looping = false;
    def.duration = 1;
    auto& ps = h.scene.CreateGameObject("Fx").AddComponent<ParticleSystem>(def);
    EXPECT_TRUE(ps.IsPlaying());  // play on awake
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 10u);
    // Speed 0 must stop emission and the run's clock, not only movement; otherwise the next second
    // would end the run.
    ps.SetSimulationSpeed(0);
    ps.Simulate(1);
    EXPECT_EQ(ps.ParticleCount(), 10u);
    ps.SetSimulationSpeed(1);
    // Only 0.5 s of these 0.6 s lie within the duration, so 10 more particles come and not 12.
    ps.Simulate(0.6f);  // the one-second run ends
    EXPECT_EQ(ps.ParticleCount(), 20u);
    EXPECT_FALSE(ps.IsPlaying());
    // Finished playing but still alive, because the particles already emitted live on.
    EXPECT_TRUE(ps.IsAlive());
    ps.Play();
    // The argument true removes the particles as well, rather than letting them run out.
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST(ParticleSystemTest, LiveParticlesCanBeReadAndWritten) {
    test::SceneHarness h;
    ParticleSystemDef def;
    def.playOnAwake = false;
    def.maxParticles = 2;
    auto& ps = h.scene.CreateGameObject("Fx").AddComponent<ParticleSystem>(def);
    // Three particles for a cap of two, one of them dead. The count of two below needs the dead
    // one not to take up a place.
    std::vector<Particle> mine(3);
    mine[0].position = {1, 2, 3};
    mine[0].velocity = {1, 0, 0};
    mine[1].remainingLifetime = 0;  // dead on arrival
    ps.SetParticles(mine);
    ASSERT_EQ(ps.ParticleCount(), 2u);
    std::vector<Particle> read = ps.GetParticles();
    // Without this write the particle would move 0.1 units along x in the step below, so the
    // unchanged position shows that the new velocity was taken.
    read[0].velocity = {0, 0, 0};
    ps.SetParticles(read);
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.GetParticles()[0].position, (Vector3{1, 2, 3}));
    // The cap holds for emission too.
    ps.Emit(5);
    EXPECT_EQ(ps.ParticleCount(), 2u);
}

TEST(TrailRendererTest, KeepsRecentPointsAndClears) {
    test::SceneHarness h;
    GameObject& go = h.scene.CreateGameObject("Bottle");
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    for (int i = 0; i < 12; ++i) {
        // A step of one unit per frame is far above the distance below which a point is left out.
        go.transform().SetPosition({float(i), 0, 0});
        h.Frame();
    }
    // 1/60 s frames: points younger than 0.1 s remain, oldest first.
    ASSERT_GE(trail.Points().size(), 6u);
    // 0.1 s is exactly six frames, so rounding decides whether the seventh point is still young
    // enough.
    ASSERT_LE(trail.Points().size(), 7u);
    EXPECT_EQ(trail.Points().back().position, (Vector3{11, 0, 0}));
    EXPECT_LT(trail.Points().front().position.x, trail.Points().back().position.x);
    // A point that barely moved is not added.
    size_t n = trail.Points().size();
    // Calls Sample directly with a move of 0.001 and the current time, so no older point runs out
    // and the count can change only by an added one.
    trail.Sample({11.001f, 0, 0}, h.engine.GetTime().time);
    EXPECT_EQ(trail.Points().size(), n);
    trail.Clear();
    EXPECT_TRUE(trail.Points().empty());
}

}  // namespace
}  // namespace bh
