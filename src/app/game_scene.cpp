#include "app/game_scene.h"

#include "ads/BannerBackResizer.h"
#include "ads/BannerBackground.h"
#include "ads/BannerSpaceMaker.h"
#include "app/event_log_analytics.h"
#include "app/scene_ads.h"
#include "app/scene_analytics.h"
#include "app/scene_visuals.h"

#include "data/config_assets.h"
#include "data/data_seams.h"
#include "debug/ChallengesManager.h"
#include "debug/bottle_tweaks_layout.h"
#include "gameplay/BackdropTapRouter.h"
#include "gameplay/BottleControl.h"
#include "gameplay/FinishTrigger.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "gameplay/LevelProgressControl.h"
#include "gameplay/RegularBottleCrashed.h"
#include "gameplay/world_game_state.h"
#include "meta/DailyTasksUI.h"
#include "meta/leaderboard_layout.h"
#include "meta/meta_layouts.h"
#include "notifications/NotificationManager.h"
#include "platform/async.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "ui/NicknamePopUp.h"
#include "ui/ProfanityNicknamePopUp.h"
#include "ui/UIManager.h"
#include "ui/screen_layouts.h"
#include "world/RoomLibrary.h"
#include "world/WorldControl.h"
#include "world/objects/ToasterKick.h"

namespace bh {

namespace {

class WorldBuilderFlags final : public IWorldBuilderFlags {
  public:
    void ForceEqualizeProgress() override { WorldControl::ForceEqualizeProgress(); }
};

// The challenge service's reminders go to the notification manager once it exists (it comes
// with the outside services, after the data services).
class ChallengeReminders final : public IChallengeNotificationScheduler {
  public:
    void PrepareUnfinishedChallengeNotification(const DateTime& fireTime) override {
        if (NotificationManager* m = NotificationManager::Instance()) {
            m->PrepareUnfinishedChallengeNotification(fireTime, "unfinished_challenge");
        }
    }
    void CancelUnfinishedChallengeNotification() override {
        if (NotificationManager* m = NotificationManager::Instance()) {
            m->CancelUnfinishedChallengeNotification();
        }
    }
};

// The finish marker the world builder puts at a room's finish position: a trigger volume that
// stands on the anchor and reaches above the furniture, so a bottle landing there enters it.
void RegisterFinishTemplate(Container& container) {
    container.RegisterTemplate("Finish", [](Container& c, Transform* parent) -> GameObject& {
        GameObject& finish = c.GetScene().CreateGameObject("Finish", parent);
        auto& volume =
            finish.AddComponent<BoxCollider>(Vector3{1.8f, 3.0f, 3.0f}, Vector3{0.0f, 1.5f, 0.0f});
        volume.SetIsTrigger(true);
        finish.AddComponent<FinishTrigger>();
        return finish;
    });
}

}  // namespace

GameScene::GameScene(GameSceneDeps deps) : deps_(deps) {}

GameScene::~GameScene() {
    if (GameSettings::Instance() == &settings_) {
        GameSettings::SetInstance(nullptr);
    }
    DefaultServicesInstaller::ResetStatics();
}

void GameScene::Build() {
    Engine& engine = *deps_.engine;
    Container& container = *deps_.container;
    Scene& scene = engine.GetScene();

    worldFlags_ = std::make_unique<WorldBuilderFlags>();
    DefaultServicesInstallerDeps installerDeps;
    installerDeps.prefs = deps_.prefs;
    installerDeps.clock = deps_.clock;
    installerDeps.worldFlags = worldFlags_.get();
    // Saves asked for inside a frame are written once, at the end of that frame (below).
    installerDeps.deferSaves = [&engine] { return engine.InFrame(); };
    challengeReminders_ = std::make_unique<ChallengeReminders>();
    installerDeps.notifications = challengeReminders_.get();
    if (deps_.events) {
        analytics_ = std::make_unique<EventLogDataAnalytics>(*deps_.events);
        installerDeps.analytics = analytics_.get();
    }
    installer_ = std::make_unique<DefaultServicesInstaller>(installerDeps);
    installer_->InstallBindings(container);
    if (IGameDataService* data = container.TryResolve<IGameDataService>()) {
        frameEndSave_ = engine.OnFrameEnd().Add([data] { data->SavePending(); });
    }
    container.Bind<LevelProgressControl>(std::make_shared<LevelProgressControl>());
    container.Bind<IWorldGameState>(std::make_shared<GameplayWorldState>());
    RegisterFinishTemplate(container);
    // One room library for the scene (every registry knows every room-object kind).
    if (!container.TryResolve<RoomLibrary>() && deps_.resources) {
        container.Bind<RoomLibrary>(std::make_shared<RoomLibrary>(*deps_.resources));
    }

    settings_ = GameSettings::Load(*deps_.resources);
    GameSettings::SetInstance(&settings_);
    bottles_ = LoadConfigAsset<BottlesSettings>(*deps_.resources, "settings/BottlesSettings");
    const auto configs =
        LoadConfigAsset<BottleConfigList>(*deps_.resources, "settings/BottleConfigList");
    const auto levels =
        LoadConfigAsset<LevelsSettings>(*deps_.resources, "settings/LevelsSettings");

    InstallSceneVisuals(container, bottles_);

    ScreenContent screens;
    screens.bottles = &bottles_;
    screens.rewardMultipliers = LoadConfigAsset<RewardMultiplierSettings>(
        *deps_.resources, "settings/RewardMultiplierSettings");
    ChallengesContent challenges;
    challenges.normal =
        LoadConfigAsset<ChallengesDataList>(*deps_.resources, "settings/NormalChallenges");
    challenges.hard =
        LoadConfigAsset<ChallengesDataList>(*deps_.resources, "settings/HardChallenges");
    challenges.bottles = &bottles_;
    for (const ChallengesDataList* list : {&challenges.normal, &challenges.hard}) {
        for (const ChallengeChapterData& chapter : list->challengeChapterDatas) {
            screens.challenges.insert(screens.challenges.end(), chapter.challenges.begin(),
                                      chapter.challenges.end());
        }
    }
    RegisterChallengeTemplates(container);
    // The tasks screen's content; one bound beforehand (tests) is taken instead of the assets.
    DailyTasksContent tasks;
    if (const DailyTasksContent* given = container.TryResolve<DailyTasksContent>()) {
        tasks = *given;
    } else {
        tasks.possibleDailyTasks =
            LoadConfigAsset<DailyTaskDatas>(*deps_.resources, "settings/DailyTaskDatas");
        tasks.possibleWeeklyTasks =
            LoadConfigAsset<WeeklyTaskDatas>(*deps_.resources, "settings/WeeklyTaskDatas");
        tasks.excludedWeeklyTasks =
            LoadConfigAsset<WeeklyTaskDatas>(*deps_.resources, "settings/ExcludedWeeklyTasks");
        tasks.chests = LoadConfigAsset<TaskChestsData>(*deps_.resources, "settings/TaskChests");
    }
    RegisterTaskTemplates(container);
    LeaderboardContent leaderboard;
    leaderboard.nicknames =
        LoadConfigAsset<LeaderboardSettings>(*deps_.resources, "settings/Leaderboard")
            .playerNicknames;
    leaderboard.bottles = &bottles_;
    screens.menuPanels = [challenges, tasks, leaderboard, towers = levels.towerJumpLevels,
                          bottles = &bottles_](Container& c, Transform* menuContent) {
        BuildChallengesScreen(c, menuContent, challenges);
        BuildDailyTasksScreen(c, menuContent, tasks);
        BuildGameModesScreen(c, menuContent, towers, bottles);
        BuildLeaderboardScreen(c, menuContent, leaderboard);
    };
    if (!levels.towerJumpLevels.empty()) {
        screens.firstTowerJump = levels.towerJumpLevels.front();
    }
    RegisterScreenTemplates(container, screens);

    physics_ = std::make_unique<PhysicsWorld>(scene);
    engine.SetPhysics(physics_.get());

    BackdropTapRouter* router = nullptr;
    GameplayBackdrop* uiBackdrop = nullptr;
    GameObject& holder =
        container.InstantiateWith([&](Container& c, Transform* parent) -> GameObject& {
            GameObject& root = scene.CreateGameObject("Game", parent);

            // The ads controller as the level flow sees it; its play-time timer too.
            GameObject& adsObject = scene.CreateGameObject("Ads", &root.transform());
            SceneAds& ads = adsObject.AddComponent<SceneAds>();
            if (!c.TryResolve<IGameplayAds>()) {
                c.BindInstance<IGameplayAds>(ads);
            }
            SceneAnalytics& analytics = adsObject.AddComponent<SceneAnalytics>();
            analytics.SetPlayTimer(&ads);
            if (!c.TryResolve<IGameplayAnalytics>()) {
                c.BindInstance<IGameplayAnalytics>(analytics);
            }
            if (!c.TryResolve<IScreensAnalytics>()) {
                c.BindInstance<IScreensAnalytics>(analytics);
            }

            GameObject& worldObject = scene.CreateGameObject("World", &root.transform());
            world_ = &worldObject.AddComponent<WorldControl>();
            c.BindInstance<WorldControl>(*world_);

            GameObject& bottleObject = scene.CreateGameObject("Bottle", &root.transform());
            AddBottleBody(bottleObject);
            GameObject& model = scene.CreateGameObject("Model", &bottleObject.transform());
            bottle_ = &bottleObject.AddComponent<BottleControl>();
            // The toast catcher: a trigger that is part of the bottle's body (triggers never
            // meet triggers, so the room's triggers see the bottle once).
            GameObject& toastCatcher =
                scene.CreateGameObject("ToasterKick", &bottleObject.transform());
            toastCatcher.AddComponent<CylinderCollider>(0.2f, 0.9f).SetIsTrigger(true);
            toastCatcher.AddComponent<ToasterKick>().bottle = bottle_;
            bottle_->configs = configs;
            bottle_->bottlesSettings = &bottles_;
            bottle_->modelRoot = &model;
            c.BindInstance<BottleControl>(*bottle_);

            GameObject& levelObject = scene.CreateGameObject("GamePlay", &root.transform());
            gamePlay_ = &levelObject.AddComponent<GamePlayControl>();
            levelObject.AddComponent<RegularBottleCrashed>();
            c.BindInstance<GamePlayControl>(*gamePlay_);

            GameObject& managerObject = scene.CreateGameObject("GameManager", &root.transform());
            manager_ = &managerObject.AddComponent<GameManager>();
            for (const TowerJumpData& tower : levels.towerJumpLevels) {
                manager_->towerJumpData = tower;
                break;
            }
            for (const BossLevelData& boss : levels.bossLevels) {
                (boss.bossLevelType == BossLevelType::Jumps ? manager_->bossLevelJumps
                                                            : manager_->bossLevelTime) = boss;
            }
            manager_->levelColors = LoadLevelColors(*deps_.resources);
            manager_->loudspeakerSounds = {"loudspeaker_01", "loudspeaker_02", "loudspeaker_03"};
            c.BindInstance<GameManager>(*manager_);
            // The tester's S key starts the first normal challenge.
            ChallengesManager& challengeKey = managerObject.AddComponent<ChallengesManager>();
            for (const ChallengeChapterData& chapter : challenges.normal.challengeChapterDatas) {
                if (!chapter.challenges.empty()) {
                    challengeKey.roomPrefab = chapter.challenges.front();
                    break;
                }
            }

            GameObject& backdrop = scene.CreateGameObject("Backdrop", &root.transform());
            backdrop.SetLayer(Layers::UI);
            router = &backdrop.AddComponent<BackdropTapRouter>();
            BuildSceneVisuals(c, root.transform(), bottleObject.transform());

            // The screens: one canvas over the level, its full-screen backdrop first (under
            // every window), then the HUD, the screen stack and the waiting overlay.
            GameObject& ui = CreateUiObject(scene, "UI", &root.transform());
            ui.AddComponent<Canvas>();
            ui.AddComponent<EventSystem>();
            // The camera of the models inside the screens (shop tiles, the preview): it draws
            // the "UI" layer over this canvas.
            GameObject& uiCamera = scene.CreateGameObject("UICamera", &ui.transform());
            uiCamera.SetLayer(Layers::UI);
            Camera& uiCam = uiCamera.AddComponent<Camera>();
            uiCam.drawsOverCanvas = true;
            uiCam.cullingMask = 1u << uint32_t(Layers::UI);
            GameObject& tapLayer = CreateUiObject(scene, "Backdrop", &ui.transform());
            tapLayer.GetComponent<RectTransform>()->Stretch();
            uiBackdrop = &tapLayer.AddComponent<GameplayBackdrop>();
            auto layer = [&](const char* name) {
                GameObject& go = CreateUiObject(scene, name, &ui.transform());
                go.GetComponent<RectTransform>()->Stretch();
                return &go.transform();
            };
            UIManager& screensManager = ui.AddComponent<UIManager>();
            screensManager.hudRoot = layer("Hud");
            // The tutorial overlays over the HUD and under the windows; they take no taps.
            BuildTutorials(c, layer("Tutorials"));
            screensManager.screensRoot = layer("Screens");
            // The meta panels over the screen stack: the challenge lives' popup.
            Transform* meta = layer("Meta");
            BuildRefillLivesPopUp(c, meta);
            screensManager.waitingRoot = layer("Waiting");
            // The bottle's tuning panel, hidden until the debug console shows it.
            BuildBottleTweaksPanel(scene, layer("Debug"), *bottle_);
            // The room a top banner would take over the screens, and the background a bottom
            // banner would stand on; no banner is ever requested, so both stay as they are.
            screensManager.screensRoot->gameObject().AddComponent<BannerSpaceMaker>();
            GameObject& bannerBack = CreateUiObject(scene, "BannerBackground", &ui.transform());
            RectTransform* bannerRect = bannerBack.GetComponent<RectTransform>();
            bannerRect->SetAnchors({0, 0}, {1, 0});
            bannerRect->SetPivot({0.5f, 0});
            bannerRect->SetSizeDelta({0, 0});
            bannerRect->SetFitSafeArea(false);
            GameObject& bannerImage = CreateUiObject(scene, "Image", &bannerBack.transform());
            bannerImage.GetComponent<RectTransform>()->Stretch();
            bannerImage.SetActive(false);
            BannerBackground& background = bannerBack.AddComponent<BannerBackground>();
            background.backgroundImage = &bannerImage.AddComponent<Image>();
            background.backgroundImage->SetColor({0.08f, 0.08f, 0.1f, 1});
            background.imageRect = bannerRect;
            bannerBack.AddComponent<BannerBackResizer>().bannerBack = bannerRect;
            c.BindInstance<UIManager>(screensManager);
            c.BindInstance<IGameplayScreens>(screensManager);
            c.BindInstance<IGameplayHud>(screensManager);
            // The nickname popup of the endless mode and its rejection message, over the screens.
            CreateUiObject(scene, "NicknamePopUp", &root.transform()).AddComponent<NicknamePopUp>();
            CreateUiObject(scene, "ProfanityNicknamePopUp", &root.transform())
                .AddComponent<ProfanityNicknamePopUp>();
            return root;
        });
    // The parts become roots of the scene, found by name ("GameManager", "Bottle").
    for (Transform* child : std::vector<Transform*>(holder.transform().Children())) {
        child->SetParent(nullptr, true);
    }
    scene.Destroy(holder);
    if (router && uiBackdrop) {
        router->SetBackdrop(*uiBackdrop);
    }
}

}  // namespace bh
