// The contact sounds of room objects: once per enable at the first floor contact, or at every
// touch of the bottle.
#include <gtest/gtest.h>

#include "gameplay/ColliderSound.h"
#include "gameplay/GroundCollisionSound.h"
#include "gameplay/GroundTriggerSound.h"
#include "platform/audio.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace bh {
namespace {

// Calls the sound components' contact callbacks directly: the engine is never ticked, so no
// physics decides when a contact happens. The silent backend's clock stands at 0.
struct SoundHarness : ::testing::Test {
    SoundHarness() {
        scene.SetContainer(&container);
        container.BindInstance<AudioManager>(audio);
        for (const char* name : {"thud", "clink"}) {
            SoundClip clip;
            clip.name = name;
            clip.seconds = 0.2;
            audio.AddClip(clip);
        }
        // The layer marks the floor and the tag marks the bottle. The table gets neither, so it
        // serves as the contact that floor sounds must ignore.
        floor.SetLayer(Layers::Ground);
        bottle.SetTag("Player");
    }
    // Fills in just the other object and its transform; the remaining fields keep their defaults.
    static Collision With(GameObject& other) {
        Collision c;
        c.gameObject = &other;
        c.transform = &other.transform();
        return c;
    }
    // Counts the recent plays with this clip name; a clip that was not played gives 0.
    size_t Plays(const std::string& name) const {
        size_t n = 0;
        for (const auto& p : audio.RecentPlays()) {
            n += p.name == name ? 1 : 0;
        }
        return n;
    }

    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
    // Scene, container and audio are built from the members above them, so this order must be
    // kept.
    Container container{scene};
    AudioManager audio{engine, std::make_unique<SilentAudioBackend>([] { return 0.0; })};
    GameObject& floor = scene.CreateGameObject("Floor");
    GameObject& bottle = scene.CreateGameObject("Bottle");
    GameObject& table = scene.CreateGameObject("Table");
};

TEST_F(SoundHarness, AFloorSoundPlaysOncePerEnableHoweverOftenTheObjectBounces) {
    GameObject& chair = scene.CreateGameObject("Chair");
    auto& sound = chair.AddComponent<GroundCollisionSound>();
    sound.soundName = "thud";
    sound.OnCollisionEnter(With(table));  // not the floor
    EXPECT_EQ(Plays("thud"), 0u);
    for (int bounce = 0; bounce < 3; ++bounce) {
        sound.OnCollisionEnter(With(floor));
    }
    EXPECT_EQ(Plays("thud"), 1u);
    EXPECT_EQ(audio.RecentPlays().back().at, "Chair");  // at the object, in 3D
    // Switching the object off and on arms the sound again, so of the two floor contacts that
    // follow, the first plays and the total becomes 2.
    chair.SetActive(false);
    chair.SetActive(true);
    sound.OnCollisionEnter(With(floor));
    sound.OnCollisionEnter(With(floor));
    EXPECT_EQ(Plays("thud"), 2u);
}

TEST_F(SoundHarness, AFloorTriggerSoundPlaysOncePerEnable) {
    GameObject& toast = scene.CreateGameObject("Toast");
    auto& sound = toast.AddComponent<GroundTriggerSound>();
    sound.soundName = "thud";
    auto& floorCollider = floor.AddComponent<BoxCollider>();
    auto& tableCollider = table.AddComponent<BoxCollider>();
    // The table comes first to show that a wrong contact is silent and doesn't use up the one
    // play; of the two floor contacts only the first sounds.
    sound.OnTriggerEnter(tableCollider);
    sound.OnTriggerEnter(floorCollider);
    sound.OnTriggerEnter(floorCollider);
    EXPECT_EQ(Plays("thud"), 1u);
    toast.SetActive(false);
    toast.SetActive(true);
    // The earlier play was spent before the object was switched off, so this second one proves
    // that enabling it armed the sound again.
    sound.OnTriggerEnter(floorCollider);
    EXPECT_EQ(Plays("thud"), 2u);
}

TEST_F(SoundHarness, AColliderSoundPlaysAtEveryTouchOfTheBottleOnly) {
    auto& sound = table.AddComponent<ColliderSound>();
    sound.soundOnCollide = "clink";
    sound.OnCollisionEnter(With(bottle));
    sound.OnCollisionEnter(With(floor));
    // Unlike the floor sounds, this one needs no new enable between touches: two bottle contacts
    // give two plays and the floor contact adds none.
    sound.OnCollisionEnter(With(bottle));
    EXPECT_EQ(Plays("clink"), 2u);
    EXPECT_EQ(audio.RecentPlays().back().at, "");  // 2D
}

}  // namespace
}  // namespace bh
