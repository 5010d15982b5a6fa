// The game scene with its screens over two small hand-made rooms, stepped frame by frame, with
// an ads stand-in whose rewarded ad can be loaded, playing, or granted by the test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_scene.h"
#include "data/game_data_service.h"
#include "gameplay/FinishTrigger.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "gameplay/LevelEndContinuation.h"
#include "gameplay/gameplay_ads.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "ui/GamePlayUI.h"
#include "ui/UIManager.h"
#include "ui/WindowUI.h"
#include "world/RoomLibrary.h"
#include "world/RoomTemplate.h"
#include "world/WorldControl.h"
#include "world/test_level.h"

namespace bh::test {

// Rewarded ads as the test sets them; interstitial requests continue like the game's.
class FakeAds : public IGameplayAds {
  public:
    bool loaded = false;
    bool playing = false;
    bool reachable = true;
    std::function<void()> pendingReward;
    std::vector<std::string> interstitials;
    std::function<void()> continueGame;  // what an interstitial request leads to

    bool IsRewardedLoaded() const override { return loaded; }
    bool IsRewardedPlaying() const override { return playing; }
    bool IsInternetReachable() const override { return reachable; }
    bool ShowRewarded(std::function<void()> onReward, const std::string&,
                      const std::string&) override {
        if (!loaded) {
            return false;
        }
        pendingReward = std::move(onReward);
        playing = true;
        return true;
    }
    // The ad ends; with the reward it is granted.
    void FinishAd(bool rewarded) {
        playing = false;
        auto reward = std::move(pendingReward);
        pendingReward = nullptr;
        if (rewarded && reward) {
            reward();
        }
    }
    void ShowInterstitialIfAvailable(const std::string& placement) override {
        interstitials.push_back(placement);
        if (continueGame) {
            continueGame();
        }
    }
};

struct ScreensHarness : ::testing::Test {
    ScreensHarness() : ScreensHarness(nullptr) {}
    // `beforeBuild` runs once the container holds the harness's services and before the scene
    // is built (a fixture sets the clock or binds content there).
    explicit ScreensHarness(const std::function<void(ScreensHarness&)>& beforeBuild) {
        GameManager::ResetStatics();
        GamePlayUI::ResetStatics();
        UIManager::reviveScreen = false;
        engine.GetScene().SetContainer(&container);
        events.SetObserver(
            [this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
        container.BindInstance<IPreferenceStore>(*prefs);
        container.BindInstance<IClock>(clock);
        container.BindInstance<Resources>(resources);
        container.BindInstance<Random>(random);
        container.BindInstance<EventLog>(events);
        container.BindInstance<IGameplayAds>(ads);
        RegisterTestRooms(container, resources);
        if (beforeBuild) {
            beforeBuild(*this);
        }
        game = std::make_unique<GameScene>(
            GameSceneDeps{&engine, &container, prefs.get(), &clock, &resources, &events});
        game->Build();
        game->World()->SetWorldsSettings(TestHouseWorlds());
        Data().Consent().SetAnalyticsConsent(true);
        // The interstitial continues one frame later, as the game's ads seam does.
        ads.continueGame = [this] {
            engine.Async().Timer(Owner::ProcessWide(), 0, [this] { continueNow(); });
        };
        engine.Tick();
    }
    ~ScreensHarness() override {
        game->Bottle()->OnBottleCrashed().Clear();
        GameManager::ResetStatics();
        GamePlayUI::ResetStatics();
    }

    IGameDataService& Data() { return container.Resolve<IGameDataService>(); }
    GameManager& Manager() { return *game->Manager(); }
    GamePlayControl& Level() { return *game->GamePlay(); }
    BottleControl& Bottle() { return *game->Bottle(); }
    UIManager& Screens() { return *UIManager::Instance(); }
    template <class W>
    W& Window(EScreenType type) {
        return *dynamic_cast<W*>(UIManager::GetScreen(type));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }
    void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }
    // A click by path, as scripts do; false when the element is missing or refuses.
    bool Click(const std::string& path) {
        GameObject* go = engine.GetScene().Find(path);
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        if (!b || !b->IsClickable()) {
            return false;
        }
        b->OnClick();
        return true;
    }
    bool Active(const std::string& path) { return engine.GetScene().Find(path) != nullptr; }
    std::string TopName() {
        WindowUI* top = Screens().TopScreen();
        return top ? std::string(ScreenTypeName(top->ScreenType())) : "none";
    }
    // Starts the level from the main menu and ends it as won or lost.
    void PlayAndWin() {
        ASSERT_TRUE(Click("UI/Screens/MainMenuScreen/Content/PlayButton"));
        Level().FinishLevel();
    }
    void PlayAndLose() {
        ASSERT_TRUE(Click("UI/Screens/MainMenuScreen/Content/PlayButton"));
        Bottle().OnTouchedFireGrill();
    }
    std::vector<nlohmann::json> Events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines) {
            if (l["type"] == type) {
                out.push_back(l);
            }
        }
        return out;
    }
    // The text of a label at a path.
    std::string TextAt(const std::string& path) {
        GameObject* go = engine.GetScene().Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->GetText() : "<missing " + path + ">";
    }

    void continueNow() {
        ContinueAfterInterstitial(Manager(), Level(), game->World(),
                                  Data().PlayerProgressService());
    }

    // Destroyed last: the scene's components read its settings.
    std::unique_ptr<GameScene> game;
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    TestClock clock;
    Resources resources{"/nonexistent-assets"};
    Random random{3};
    EventLog events;
    std::vector<nlohmann::json> lines;
    FakeAds ads;
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Container container{engine.GetScene()};
};

}  // namespace bh::test
