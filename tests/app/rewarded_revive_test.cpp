// A second chance taken through a rewarded ad, end to end in one headless game: the bottle is
// lost after it reached a checkpoint, the second chance is offered, the bot takes it, the ad
// plays its frames in its window and closes, the reward revives the bottle and the level goes
// on. With no fill the offer never comes and the game goes on to the game-over screen.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ads/ad_network_controller.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/game_app.h"
#include "app/startup_flows.h"
#include "app/startup_world.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "world/WorldControl.h"

namespace bh::test {
namespace {

using nlohmann::json;

class ReviveRun {
  public:
    explicit ReviveRun(const json& services) : dir_("bh_revive") {
        dir_.Write("services.json", services);
        AppOptions options;
        options.headless = true;
        options.autoplay = true;
        options.dataDir = dir_.path.string();
        app_ = std::make_unique<GameApp>(options, std::make_unique<TestClock>());
        app_->Events().SetObserver(
            [this](const std::string& line) { lines_.push_back(json::parse(line)); });
        EXPECT_EQ(app_->Init(), "");
        // The revive is what is looked at: the bot goes from level to level without visits.
        if (AutoplayBot* bot = app_->Autoplay()) {
            AutoplayOptions o = bot->Options();
            o.visitTasks = false;
            bot->SetOptions(o);
        }
    }
    ~ReviveRun() { app_->Shutdown("test"); }

    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 60 * 120) {
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            app_->Frame(1.0 / 60);
        }
        return condition();
    }
    // The bottle stands in a level after its first landing, once the ad network has started
    // (and, when asked, a rewarded ad is loaded).
    bool RunToAStandingBottle(bool withAd) {
        return RunUntil([this, withAd] {
            BottleControl* b = Game().Bottle();
            return Game().Manager()->CurrentState() == GameManager::State::GamePlay &&
                   b->TotalLanded() >= 1 && b->CurrentState() == BottleControl::State::Grounded &&
                   app_->Startup()->Ads().SdkInitialized() && GameManager::Playing &&
                   (!withAd || app_->Startup()->Ads().IsRewardedLoaded());
        });
    }
    // Loses the attempt where the bottle stands, after a checkpoint there (the rooms place
    // none yet: the world's checkpoint is set as a checkpoint trigger would).
    void LoseAfterACheckpoint() {
        BottleControl* b = Game().Bottle();
        Game().World()->SetLastCheckpoint(b->transform().Position());
        b->OnTouchedFireGrill();
    }
    int Index(const std::string& type, const json& match = json::object(), int from = 0) const {
        return FindEventLine(lines_, type, match, from);
    }
    GameScene& Game() { return *app_->Game(); }
    GameApp& App() { return *app_; }
    const std::vector<json>& Lines() const { return lines_; }

  private:
    TempDir dir_;
    std::unique_ptr<GameApp> app_;
    std::vector<json> lines_;
};

TEST(RewardedReviveTest, ASecondChanceTakenThroughAnAdRevivesAndTheLevelGoesOn) {
    ReviveRun run(json{{"ads", {{"rewardedFrames", 240}}}});
    ASSERT_TRUE(run.RunToAStandingBottle(true));
    const int from = int(run.Lines().size());
    run.LoseAfterACheckpoint();
    ASSERT_TRUE(run.RunUntil([&] {
        return run.Index("state", {{"machine", "GameManager"}, {"newState", "GamePlay"}}, from) >=
               0;
    }));
    const int crash = run.Index("crash", {{"reason", "fire"}}, from);
    const int offer = run.Index("screen", {{"screen", "SecondChanceScreen"}, {"action", "shown"}});
    const int started = run.Index("analytics", {{"name", "video_ads_started"}}, from);
    const int opened = run.Index("ads", {{"event", "rewarded-opened"}}, from);
    const int earned = run.Index("ads", {{"event", "rewarded-earned"}}, from);
    const int rewarded = run.Index("analytics", {{"name", "ad_rewarded"}}, from);
    const int revived =
        run.Index("state", {{"machine", "GameManager"}, {"newState", "GamePlay"}}, from);
    ASSERT_GE(crash, 0);
    EXPECT_LT(crash, offer);
    EXPECT_LT(offer, started);
    EXPECT_LT(started, opened);
    EXPECT_LT(opened, earned);
    // The reward revives, and "ad_rewarded" follows in the same frame.
    EXPECT_LT(earned, revived);
    EXPECT_LT(revived, rewarded);
    EXPECT_EQ(run.Lines()[size_t(revived)]["frame"], run.Lines()[size_t(rewarded)]["frame"]);
    EXPECT_EQ(run.Lines()[size_t(earned)]["frame"].get<int>() -
                  run.Lines()[size_t(opened)]["frame"].get<int>(),
              239);
    EXPECT_EQ(run.Index("screen", {{"screen", "GameOverScreen"}, {"action", "shown"}}, from), -1);
    EXPECT_EQ(run.Index("log-error", json::object(), from), -1);
    // The bottle stands at the checkpoint and the bot plays on from there.
    ASSERT_TRUE(run.RunUntil([&] { return run.Index("kick", json::object(), revived) >= 0; }));
    EXPECT_LT(revived, run.Index("ads", {{"event", "rewarded-closed"}}, from));
    EXPECT_EQ(run.Game().Manager()->ReviveCount, 1);
    EXPECT_FALSE(run.App().Audio().IsMuted());
}

TEST(RewardedReviveTest, WithoutFillTheGameGoesOnToTheGameOverScreen) {
    ReviveRun run(json{{"ads", {{"fill", 0}}}});
    ASSERT_TRUE(run.RunToAStandingBottle(false));
    run.RunUntil([] { return false; }, 120);  // the preloading has answered
    EXPECT_FALSE(run.App().Startup()->Ads().IsRewardedLoaded());
    const int from = int(run.Lines().size());
    run.LoseAfterACheckpoint();
    ASSERT_TRUE(run.RunUntil([&] {
        return run.Index("screen", {{"screen", "MainMenuScreen"}, {"action", "shown"}}, from) >= 0;
    }));
    EXPECT_GE(run.Index("screen", {{"screen", "GameOverScreen"}, {"action", "shown"}}, from), 0);
    EXPECT_EQ(run.Index("screen", {{"screen", "SecondChanceScreen"}}, from), -1);
    EXPECT_EQ(run.Index("ads", {{"event", "rewarded-show"}}, from), -1);
    EXPECT_EQ(run.Index("log-error", json::object(), from), -1);
}

}  // namespace
}  // namespace bh::test
