// The content check: the autoplay bot, playing only by taps with the default kick parameters,
// wins every hand-made room of House, Park and NYC and the first 20 random levels the game
// plays in each of them. A level it cannot win is a content bug (a gap too wide, a climb too
// high, a landing too narrow for the default kick), to be fixed in the rooms or the catalogue.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayBot.h"
#include "app/game_app.h"
#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "world/WorldControl.h"

namespace bh::test {
namespace {

constexpr int kRandomLevelsChecked = 20;
// A player retries a lost level; the bot gets a few attempts too (it avoids the kicks that
// lost), but a level that needs more than that is too hard for the default kick.
constexpr int kAttempts = 3;
// One attempt of one level never takes a minute of game time.
constexpr int kFramesPerAttempt = 60 * 60;

struct Outcome {
    bool won = false;
    int attempts = 0;
    std::string rooms;
};

class ContentRun {
  public:
    ContentRun() {
        options_.headless = true;
        options_.autoplay = true;
        app_ = std::make_unique<GameApp>(options_, std::make_unique<TestClock>());
        const std::string error = app_->Init();
        // The content check plays the rooms of the worlds only.
        if (AutoplayBot* bot = app_->Autoplay()) {
            AutoplayOptions o = bot->Options();
            o.visitChallenges = false;
            o.visitShop = false;
            o.visitTasks = false;
            o.visitModes = false;
            bot->SetOptions(o);
        }
        EXPECT_EQ(error, "");
        manager_ = app_->Game()->Manager();
        world_ = app_->Game()->World();
        data_ = app_->GetContainer().TryResolve<IGameDataService>();
        Frames(2);  // the components start; the first level is built in the main menu
    }

    int RegularCount(WorldType world) {
        const WorldType was = world_->CurrentWorld();
        world_->SetCurrentWorld(world);
        const RoomsList* list = world_->RegularRooms();
        world_->SetCurrentWorld(was);
        return list ? int(list->prefabs.size()) : 0;
    }

    // Plays the level the game prepares for `progress` levels won in `world`.
    Outcome Play(WorldType world, int progress) {
        WaitForMainMenu();
        SetProgress(world, progress);
        manager_->StartLevel();
        Outcome out;
        out.rooms = RoomNames();
        for (out.attempts = 1; out.attempts <= kAttempts; ++out.attempts) {
            int frames = 0;
            while (manager_->CurrentState() != GameManager::State::GameFinish &&
                   frames < kFramesPerAttempt) {
                Frames(1);
                ++frames;
            }
            if (manager_->CurrentState() != GameManager::State::GameFinish) {
                return out;  // stuck: neither won nor lost
            }
            if (app_->Game()->GamePlay()->IsWon()) {
                out.won = true;
                return out;
            }
            // The level-end continuation restarts the same level, or the bot takes the second
            // chance and the attempt goes on from the last checkpoint.
            WaitForNextAttempt();
        }
        out.attempts = kAttempts;
        return out;
    }

  private:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->Frame(1.0 / 60.0);
        }
    }

    void WaitForNextAttempt() {
        for (int i = 0; i < 600 && manager_->CurrentState() != GameManager::State::MainMenu &&
                        manager_->CurrentState() != GameManager::State::GamePlay;
             ++i) {
            Frames(1);
        }
        ASSERT_NE(manager_->CurrentState(), GameManager::State::GameFinish);
    }

    void WaitForMainMenu() {
        for (int i = 0; i < 600 && manager_->CurrentState() != GameManager::State::MainMenu; ++i) {
            Frames(1);
        }
        ASSERT_EQ(manager_->CurrentState(), GameManager::State::MainMenu);
    }

    // The world of a level comes from the total progress (the world sequence); the progress of
    // the world itself picks the room. The rest of the total is parked on a world without levels.
    void SetProgress(WorldType world, int progress) {
        int rest = 0;
        while (world_->GetWorldTypeByLevelIndex(progress + rest) != world) {
            ++rest;
            ASSERT_LT(rest, 1000) << "no level index plays " << WorldTypeName(world);
        }
        auto& map = data_->PlayerProgressService().CurrentProgress();
        for (auto& [w, p] : map) {
            p = 0;
        }
        map[world] = progress;
        map[WorldType::Multiplayer] = rest;
    }

    std::string RoomNames() const {
        std::string names;
        for (const Handle<RoomDef>& room : world_->Rooms()) {
            if (room) {
                names += (names.empty() ? "" : " ") + room->gameObject().Name();
            }
        }
        return names;
    }

    AppOptions options_;
    std::unique_ptr<GameApp> app_;
    GameManager* manager_ = nullptr;
    WorldControl* world_ = nullptr;
    IGameDataService* data_ = nullptr;
};

TEST(AutoplayContentTest, TheBotWinsEveryHandMadeRoomAndTheFirstRandomLevelsOfEachWorld) {
    ContentRun run;
    std::vector<std::string> failures;
    int played = 0;
    for (WorldType world : {WorldType::House, WorldType::Park, WorldType::NYC}) {
        const int regular = run.RegularCount(world);
        EXPECT_GE(regular, 8) << WorldTypeName(world);
        for (int progress = 0; progress < regular + kRandomLevelsChecked; ++progress) {
            const Outcome out = run.Play(world, progress);
            ++played;
            if (!out.won) {
                failures.push_back(std::string(WorldTypeName(world)) + " level " +
                                   std::to_string(progress) + " [" + out.rooms + "]");
            }
        }
    }
    EXPECT_GT(played, 0);
    std::string report;
    for (const std::string& f : failures) {
        report += "\n  " + f;
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " levels the bot did not win in "
                                  << kAttempts << " attempts:" << report;
}

}  // namespace
}  // namespace bh::test
