/*
 * Plays levels to a win and checks what the level-complete window offers, pays and shows. The
 * fixture registers the window under the game-over screen type, fetches it through UIManager and
 * gives it a small animator, so that timings are known. Each window test then sets whether an ad
 * is loaded, wins through the harness, and reads texts and button states by their path in the
 * scene. The multiplier pattern and the gem balance carry over from one win to the next inside a
 * test, so the order of the wins matters.
 */
#include "ui/LevelCompleteScreen.h"

#include <gtest/gtest.h>

#include "data/player_progress_service.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "ui/FlyingsGems.h"
#include "ui/screen_layouts.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

constexpr const char* kPanel = "UI/Screens/LevelCompleteScreen/Content/Panel";
// Must equal the length of LevelCompleteShow in the controller built in SetUp, because the waits
// in the tests are counted from it.
constexpr float kShowSeconds = 0.5f;

// The level-complete window in the game-over screen's place, as screen settings that give it
// that screen type would put it; its show animation lasts kShowSeconds.
struct LevelCompleteTest : test::ScreensHarness {
    // The backend is silent and its clock stands at 0, so sound is checked through the manager's
    // list of recent plays.
    AudioManager audio{engine, std::make_unique<SilentAudioBackend>([] { return 0.0; })};
    LevelCompleteScreen* window = nullptr;

    void SetUp() override {
        SoundClip clip;
        // CountUpSounds looks for this same name.
        clip.name = "count_up_coins";
        clip.seconds = 0.05;
        audio.AddClip(clip);
        container.BindInstance<AudioManager>(audio);
        RewardMultiplierSettings looks;
        looks.rewardMultiplierData = {
            {RewardMultiplierType::X2, "x2", Color::White(), {0, 1, 0, 1}},
            {RewardMultiplierType::X3, "x3", Color::White(), {0, 0, 1, 1}},
            {RewardMultiplierType::X5, "x5", Color::White(), {1, 0, 0, 1}}};
        // The registration has to come before GetScreen asks for this screen type below. The
        // lambda keeps its own copy of looks because it can be called after SetUp has returned.
        container.RegisterTemplate(ScreenTemplateName(EScreenType::GameOverScreen),
                                   [looks](Container& c, Transform* parent) -> GameObject& {
                                       return BuildLevelCompleteScreen(c, parent, looks);
                                   });
        // The cast gives null if another kind of window sits in the game-over place, and the
        // assertion after it then ends the set-up before the pointer is used.
        window =
            dynamic_cast<LevelCompleteScreen*>(UIManager::GetScreen(EScreenType::GameOverScreen));
        ASSERT_NE(window, nullptr);
        std::string error;
        // The show trigger is accepted from any state, so a second win in the same test plays the
        // animation again from the start.
        auto controller = AnimatorController::FromJson(
            nlohmann::json::parse(R"({"defaultState": "Hidden", "states": [
                {"name": "Hidden", "length": 0},
                {"name": "LevelCompleteShow", "length": 0.5, "next": "Shown"},
                {"name": "Shown", "length": 0}],
              "transitions": [{"from": "Any", "trigger": "show", "to": "LevelCompleteShow"}]})"),
            "test", error);
        ASSERT_TRUE(controller) << error;
        window->animatorUI.Get()->SetController(controller);
    }
    LevelCompleteReward& Reward() { return *window->levelCompleteReward.Get(); }
    // The child path is relative to the panel, so nested objects such as RewardButton/VideoIcon
    // work too.
    bool Shown(const std::string& child) { return Active(std::string(kPanel) + "/" + child); }
    // Wins a level from the main menu and waits for the window.
    void WinAndShow() {
        PlayAndWin();
        // The extra 0.05 s passes the delay but leaves the window near the start of its show
        // animation, which the timing checks rely on.
        Seconds(UIManager::kLevelEndDelay + 0.05);
        ASSERT_TRUE(window->IsShown());
    }
    int Gems() { return Data().PlayerProgressService().Gems(); }
    size_t CountUpSounds() const {
        size_t n = 0;
        for (const auto& p : audio.RecentPlays()) {
            n += p.name == "count_up_coins" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(LevelCompleteTest, PatternOffersX2ThenX3WithTheDeclineButtonLate) {
    ads.loaded = true;
    WinAndShow();
    const int reward = Manager().GemsReward();
    ASSERT_GT(reward, 0);
    EXPECT_EQ(TextAt(std::string(kPanel) + "/Header"), "LEVEL COMPLETED!");
    EXPECT_EQ(TextAt(std::string(kPanel) + "/RewardButton/Value"),
              "+" + std::to_string(reward * 2));
    EXPECT_EQ(TextAt(std::string(kPanel) + "/RewardButton/Label"), "x2");
    EXPECT_TRUE(Shown("NoThanksButton"));  // at once for x2
    EXPECT_FALSE(Shown("NextButton"));

    // Declining goes on to the next level, the window closes with the level end.
    const int level = Data().PlayerProgressService().TotalProgress();
    ASSERT_TRUE(Click(std::string(kPanel) + "/NoThanksButton"));
    Frames(2);
    EXPECT_EQ(TopName(), "MainMenuScreen");
    // The level was read after the win, so equality means that declining adds no further progress.
    EXPECT_EQ(Data().PlayerProgressService().TotalProgress(), level);

    // The x2 offer was declined and not received, so this second win moves the pattern on to x3.
    WinAndShow();
    EXPECT_EQ(TextAt(std::string(kPanel) + "/RewardButton/Value"),
              "+" + std::to_string(Manager().GemsReward() * 3));
    EXPECT_EQ(TextAt(std::string(kPanel) + "/RewardButton/Label"), "x3");
    // x3: the decline button waits for the show animation and one second more.
    Seconds(kShowSeconds + 0.9);
    EXPECT_FALSE(Shown("NoThanksButton"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("NoThanksButton"));
}

TEST_F(LevelCompleteTest, FirstRewardIsFreeAndLaterOnesNeedAGrantedAd) {
    ads.loaded = true;
    ASSERT_FALSE(Data().PlayerProgressService().ReceivedLevelCompleteReward());
    WinAndShow();
    // The first reward is free, so the button carries no video icon even though an ad is loaded.
    EXPECT_FALSE(Shown("RewardButton/VideoIcon"));
    int before = Gems();
    const int value = Manager().GemsReward() * 2;
    ASSERT_TRUE(Click(std::string(kPanel) + "/RewardButton"));
    EXPECT_EQ(Gems(), before + value);
    EXPECT_TRUE(Data().PlayerProgressService().ReceivedLevelCompleteReward());
    EXPECT_TRUE(Shown("Awesome"));
    EXPECT_EQ(TextAt(std::string(kPanel) + "/Awesome/Value"), "+" + std::to_string(value));
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_FALSE(Shown("RewardButton"));
    EXPECT_FALSE(Shown("NoThanksButton"));
    // Receiving the reward sets the pattern back to -1, from which the next show offers x2 again.
    EXPECT_EQ(Reward().CurrentPattern(), -1);
    // A second tap in the same show is ignored.
    Reward().OnRewardBtnClick();
    EXPECT_EQ(Gems(), before + value);
    ASSERT_TRUE(Click(std::string(kPanel) + "/NextButton"));
    Frames(2);
    EXPECT_EQ(TopName(), "MainMenuScreen");

    // After a received reward the pattern starts again at x2, now behind an ad.
    WinAndShow();
    EXPECT_TRUE(Shown("RewardButton/VideoIcon"));
    EXPECT_EQ(TextAt(std::string(kPanel) + "/RewardButton/Label"), "x2");
    before = Gems();
    ASSERT_TRUE(Click(std::string(kPanel) + "/RewardButton"));
    // The ad ends without a grant, so nothing is paid, and the offer still counts as used for this
    // show.
    ads.FinishAd(false);
    EXPECT_EQ(Gems(), before);
    EXPECT_FALSE(Shown("Awesome"));
    Reward().OnRewardBtnClick();  // used once this show: no second ad
    EXPECT_FALSE(ads.playing);
    ASSERT_TRUE(Click(std::string(kPanel) + "/NoThanksButton"));
    Frames(2);

    WinAndShow();
    before = Gems();
    const int offered = Reward().RewardValue();
    EXPECT_EQ(offered, Manager().GemsReward() * 3);  // not received: the pattern went on
    Reward().OnRewardBtnClick();
    // The gems are checked after the grant; the offer of three times the level's reward is paid in
    // full.
    ads.FinishAd(true);
    EXPECT_EQ(Gems(), before + offered);
    EXPECT_TRUE(Shown("NextButton"));
}

TEST_F(LevelCompleteTest, WithoutAnAdOnlyTheNextButtonShowsAndTheGemsCountUp) {
    // Progress is fresh here, so the reward would be the free first one, yet without a loaded ad
    // it is not offered either.
    ads.loaded = false;
    WinAndShow();
    EXPECT_FALSE(Shown("RewardButton"));
    EXPECT_FALSE(Shown("NoThanksButton"));
    EXPECT_TRUE(Shown("NextButton"));
    // The count-up has not begun while the show animation is still running.
    EXPECT_EQ(TextAt(std::string(kPanel) + "/Earned"), "+0");
    // The animation and the count-up run one after the other, so both lengths are added, with 0.1
    // s to spare.
    Seconds(kShowSeconds + LevelCompleteScreen::kCountUpSeconds + 0.1);
    EXPECT_EQ(TextAt(std::string(kPanel) + "/Earned"),
              "+" + std::to_string(Manager().GemsReward()));
    EXPECT_GT(CountUpSounds(), 0u);
    // This counter shows the whole balance, while Earned shows only what the level gave.
    EXPECT_EQ(TextAt(std::string(kPanel) + "/Gems/Value"), std::to_string(Gems()));
}

TEST(FlyingsGemsTest, ParticlesCloserThanATenthStayWhereTheyAre) {
    std::vector<Particle> particles(3);
    particles[0].position = {10, 0, 0};
    particles[1].position = {0.05f, 0, 0};
    particles[2].position = {0, -4, 0};
    // The step covers the share dt x speed of the way that is left, so -4 becomes -2, while the
    // particle at 0.05 is within a tenth of the target and is left alone.
    FlyingsGems::StepParticles(particles, {0, 0, 0}, 0.25f, 2);
    EXPECT_FLOAT_EQ(particles[0].position.x, 5);  // half of the way at dt x speed = 0.5
    EXPECT_FLOAT_EQ(particles[1].position.x, 0.05f);
    EXPECT_FLOAT_EQ(particles[2].position.y, -2);
    // Here dt x speed is 5; without the clamp the particle at 5 would overshoot to -20.
    FlyingsGems::StepParticles(particles, {0, 0, 0}, 1, 5);  // clamped: all the way
    EXPECT_FLOAT_EQ(particles[0].position.x, 0);
}

TEST_F(LevelCompleteTest, GemBurstFliesToTheCounterOnlyWhenActive) {
    FlyingsGems& fx = *Reward().flyingGems.Get();
    // Inactive (the window is hidden): nothing is emitted.
    fx.Show(true);
    EXPECT_EQ(fx.coinsParticles.Get()->ParticleCount(), 0u);

    ads.loaded = true;
    WinAndShow();
    Frames(1);
    ASSERT_TRUE(Click(std::string(kPanel) + "/RewardButton"));
    // The whole burst is there right after the click, before another frame runs.
    EXPECT_EQ(fx.coinsParticles.Get()->ParticleCount(), size_t(FlyingsGems::kParticles));
    EXPECT_FALSE(fx.flyingGemsLabel.Get()->gameObject().ActiveSelf());
    const Vector3 target = fx.targetTo.Get()->transform().Position();
    // Measuring the farthest particle means that a single one left behind is enough to fail the
    // check.
    auto farthest = [&] {
        float d = 0;
        for (const Particle& p : fx.coinsParticles.Get()->GetParticles()) {
            d = std::max(d, Vector3::Distance(p.position, target));
        }
        return d;
    };
    Frames(10);
    const float early = farthest();
    Frames(30);
    // The limit is relative to the earlier distance, so it does not depend on where the particles
    // started.
    EXPECT_LT(farthest(), early * 0.5f);
}

}  // namespace
}  // namespace bh
