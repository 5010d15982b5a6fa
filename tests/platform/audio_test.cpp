// The audio manager on the silent backend: names, voices, stopping, muting and the bank.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log_capture.h"
#include "platform/probe.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace bh {
namespace {

// Makes a clip with a length but no samples. The silent backend needs no more, as it tells whether
// a voice is still playing from this length and the clock function it is given.
SoundClip Clip(const std::string& name, double seconds) {
    SoundClip c;
    c.name = name;
    c.seconds = seconds;
    return c;
}

// The harness is declared before the audio manager because the manager is built from its engine.
// Members are destroyed in reverse order, so the engine also outlives the manager and the clock
// lambda that reads it.
struct AudioFixture : ::testing::Test {
    test::SceneHarness h;
    // The backend's clock is the engine's unscaled time, so voices age only when a test runs
    // frames.
    AudioManager audio{h.engine, std::make_unique<SilentAudioBackend>(
                                     [this] { return h.engine.GetTime().unscaledTime; })};
    void SetUp() override {
        audio.AddClip(Clip("kick", 0.5));
        audio.AddClip(Clip("fan", 2));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            h.Frame();
        }
    }
};

TEST_F(AudioFixture, VoicesPlayForTheirLengthAndStopByName) {
    audio.Play("kick");
    audio.Play("kick");
    audio.Play("fan");
    EXPECT_EQ(audio.PlayingCount(), 3u);
    audio.Stop("kick");
    EXPECT_FALSE(audio.IsPlaying("kick"));
    EXPECT_TRUE(audio.IsPlaying("fan"));
    // Started again after Stop so that its disappearance below comes from its length running out
    // and not from being stopped.
    audio.Play("kick");
    Frames(40);  // 0.67 s: the kick is over, the fan is not
    EXPECT_FALSE(audio.IsPlaying("kick"));
    EXPECT_TRUE(audio.IsPlaying("fan"));
    audio.StopAll();
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

// A long run plays sounds for hours: the silent backend forgets the voices that ended instead of
// keeping one entry per sound ever played.
TEST(SilentAudioBackendTest, EndedVoicesAreForgottenSoItsMemoryStaysFlat) {
    double now = 0;
    SilentAudioBackend backend([&now] { return now; });
    backend.Load(Clip("kick", 0.5));
    backend.Load(Clip("fan", 10));
    const uint64_t fan = backend.Play("fan", 1, 0);
    for (int i = 0; i < 1000; ++i) {
        // The clock was captured by reference, so this assignment is what moves the backend's
        // time. The last round stands at 2.997 s. A kick lasts 0.5 s, so those started from 2.499
        // s on (rounds 833 to 999) are still running: 167 kicks and the fan make 168.
        now = i * 0.003;
        const uint64_t kick = backend.Play("kick", 1, 0);
        EXPECT_TRUE(backend.IsPlaying(kick));
    }
    EXPECT_TRUE(backend.IsPlaying(fan));
    EXPECT_EQ(backend.TrackedVoices(), 168u);  // the fan and the kicks of the last half second
    // This takes the clock to 22.997 s, past the fan's end at 10 s and the end of all the kicks.
    // After the next Play only the new kick may be left.
    now += 20;
    EXPECT_FALSE(backend.IsPlaying(fan));
    backend.Play("kick", 1, 0);
    EXPECT_EQ(backend.TrackedVoices(), 1u);
}

TEST_F(AudioFixture, StopAtStopsOnlyTheSoundsOfThatObject) {
    GameObject& fanA = h.scene.CreateGameObject("FanA");
    GameObject& fanB = h.scene.CreateGameObject("FanB");
    // Three voices of the same clip, so only the object they belong to can tell them apart. The
    // plain Play has no object and must outlast both StopAt calls.
    audio.PlayAt("fan", fanA);
    audio.PlayAt("fan", fanB);
    audio.Play("fan");
    audio.StopAt(fanA);
    EXPECT_EQ(audio.PlayingCount(), 2u);
    audio.StopAt(fanB);
    EXPECT_EQ(audio.PlayingCount(), 1u);
    EXPECT_TRUE(audio.IsPlaying("fan"));
}

TEST_F(AudioFixture, SoundsAtObjectsFadeWithDistanceFromTheMainCamera) {
    GameObject& cam = h.scene.CreateGameObject("Camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    GameObject& near = h.scene.CreateGameObject("Near");
    // Near lies 5 units in front of the camera and is heard at full volume. Far is 20 to the side
    // and 16 ahead, about 25.6 units away, so it must be both quieter and panned.
    near.transform().SetPosition({0, 0, -5});
    GameObject& far = h.scene.CreateGameObject("Far");
    far.transform().SetPosition({20, 0, 6});
    audio.PlayAt("kick", near);
    audio.PlayAt("kick", far);
    audio.Play("kick");
    // The plays are listed oldest first, so the indices below follow the order of the three calls
    // above.
    const auto& plays = audio.RecentPlays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].at, "Near");
    EXPECT_FLOAT_EQ(plays[0].volume, 1);
    EXPECT_LT(plays[1].volume, 0.4f);
    EXPECT_GT(plays[1].pan, 0);  // to the right
    // A sound played without an object has an empty place and a centred pan, wherever the camera
    // is.
    EXPECT_EQ(plays[2].at, "");
    EXPECT_FLOAT_EQ(plays[2].pan, 0);
}

TEST_F(AudioFixture, MutingKeepsVoicesRunningAndUnknownNamesWarnOnce) {
    audio.MuteAll(true);
    EXPECT_TRUE(audio.IsMuted());
    // Started while muted: the voice still counts as playing, so code that asks IsPlaying behaves
    // the same with the sound off.
    audio.Play("fan");
    EXPECT_TRUE(audio.IsPlaying("fan"));
    audio.MuteAll(false);
    EXPECT_FALSE(audio.IsMuted());

    // Both plays of the unknown name fall inside this capture, so a single warning shows that the
    // second one was silent. A repeated wrong name therefore cannot flood the log.
    test::LogCapture logs;
    audio.Play("no_such_sound");
    audio.Play("no_such_sound");
    EXPECT_EQ(logs.Messages(LogLevel::Warning).size(), 1u);
    EXPECT_FALSE(audio.IsPlaying("no_such_sound"));
}

TEST_F(AudioFixture, HistoryKeepsTheLatestPlays) {
    // Five plays more than the history holds, so the size below shows that it is capped and does
    // not grow with each play.
    for (size_t i = 0; i < AudioManager::kHistory + 5; ++i) {
        audio.Play("kick");
    }
    EXPECT_EQ(audio.RecentPlays().size(), AudioManager::kHistory);
}

TEST(SoundSynthTest, RecipesGiveTheirLengthAndBadOnesNameTheField) {
    std::string error;
    // The layers overlap: the first runs from 0 to 0.1 s, the second from 0.05 to 0.25 s. The clip
    // lasts until the latest end, 0.25 s, which at 1000 samples per second gives 250 samples.
    auto recipe = nlohmann::json::parse(R"({"layers": [
        {"wave": "sine", "from": 440, "to": 880, "seconds": 0.1, "volume": 0.5},
        {"wave": "noise", "start": 0.05, "seconds": 0.2}]})");
    SoundClip c = SynthesizeSound("x", recipe, 1000, error);
    ASSERT_EQ(error, "");
    EXPECT_NEAR(c.Seconds(), 0.25, 1e-9);
    EXPECT_EQ(c.samples.size(), 250u);
    bool audible = false;
    // Single samples may well be zero, as at the start of a sine, so one sample that is not zero
    // is enough.
    for (int16_t s : c.samples) {
        audible |= s != 0;
    }
    EXPECT_TRUE(audible);
    // With the last argument false no samples are made, yet the length is still worked out from
    // the layers.
    SoundClip lengthOnly = SynthesizeSound("x", recipe, 1000, error, false);
    EXPECT_TRUE(lengthOnly.samples.empty());
    EXPECT_NEAR(lengthOnly.Seconds(), 0.25, 1e-9);

    struct Bad {
        const char* json;
        const char* message;
    } bad[] = {
        {R"({})", "needs a 'layers' array"},
        {R"({"layers": [{"wave": "organ"}]})", "layers[0]: 'wave' must be"},
        {R"({"layers": [{"seconds": -1}]})", "'seconds' and 'start'"},
        {R"({"layers": [{}, {"vibrato": [1]}]})", "layers[1]: 'vibrato'"},
        {R"({"layers": [{"volume": 1e300}]})", "layers[0]: 'volume' must be within"},
    };
    // Only a fragment of each message is compared. The index in it counts from zero: in the fourth
    // recipe the empty first layer is accepted, as its fields have defaults, and the error points
    // at layers[1].
    for (const Bad& b : bad) {
        SynthesizeSound("x", nlohmann::json::parse(b.json), 1000, error);
        EXPECT_NE(error.find(b.message), std::string::npos) << b.json << ": " << error;
    }
}

TEST(SoundBankTest, EveryGameSoundIsInTheBankAndSynthesises) {
    test::SceneHarness h;
    AudioManager audio(h.engine, std::make_unique<SilentAudioBackend>([] { return 0.0; }));
    test::LogCapture logs;
    Resources resources(Resources::DefaultRoot());
    size_t loaded = audio.LoadBank(resources, "audio/sounds");
    EXPECT_EQ(logs.Messages(LogLevel::Error).size(), 0u);
    // Nothing was added before the bank, so equal counts mean that each sound counted as loaded is
    // listed under its own name.
    EXPECT_EQ(loaded, audio.SoundNames().size());
    // A name missing from the bank gives only a warning when it is played, so these names are
    // checked here.
    for (const char* name : {"bottle_jump",    "bottle_land",
                             "bottle_crash",   "level_done",
                             "level_lose",     "hydrant",
                             "mushrooms",      "bottle_lands_grill",
                             "birdhouse_bird", "mailbox",
                             "parasol",        "axe_going_down",
                             "garbage_can",    "light_on",
                             "grill_flame",    "ventilator",
                             "daily_chest",    "count_up_coins",
                             "wood_shelf_02",  "police_car",
                             "monster_truck",  "skateboard_rolling",
                             "lawnmower",      "vacuum_edited",
                             "button_click"}) {
        EXPECT_TRUE(audio.HasSound(name)) << name;
    }
}

TEST(SoundBankTest, AMalformedRecipeIsSkippedWithAnError) {
    test::SceneHarness h;
    std::string dir = testing::TempDir() + "/bank";
    std::filesystem::create_directories(dir + "/audio");
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before LoadBank reads it. LoadBank is given the path without the .json ending.
    std::ofstream(dir + "/audio/sounds.json")
        << R"({"good": {"layers": [{}]}, "typed": {"layers": [{"from": "high"}]}})";
    AudioManager audio(h.engine, std::make_unique<SilentAudioBackend>([] { return 0.0; }));
    test::LogCapture logs;
    // One bad recipe does not spoil the bank: the good one, a single layer made of defaults, is
    // still loaded and counted.
    EXPECT_EQ(audio.LoadBank(Resources(dir), "audio/sounds"), 1u);
    EXPECT_TRUE(audio.HasSound("good"));
    EXPECT_TRUE(logs.Has(LogLevel::Error, {"'typed'", "must be a number"}));
}

}  // namespace
}  // namespace bh
