#include "app/game_scene.h"

#include "app/event_log_analytics.h"
#include "data/default_services_installer.h"
#include "platform/container.h"
#include "platform/scene.h"

namespace bh {

namespace {

// Writes the whole save record when the application loses focus, the one save that does not
// follow a change. The game manager takes this over when the level flow exists.
class SaveOnFocusLoss final : public Component {
  public:
    void Construct(Container& container) override {
        data_ = &container.Resolve<IGameDataService>();
    }
    void OnApplicationFocus(bool hasFocus) override {
        if (!hasFocus) {
            data_->SaveAll();
        }
    }

  private:
    IGameDataService* data_ = nullptr;
};

}  // namespace

GameScene::GameScene() = default;

GameScene::~GameScene() {
    DefaultServicesInstaller::ResetStatics();
}

void GameScene::Build(Container& container, IPreferenceStore& prefs, const IClock& clock,
                      EventLog& log) {
    analytics_ = std::make_unique<EventLogDataAnalytics>(log);
    DefaultServicesInstallerDeps deps;
    deps.prefs = &prefs;
    deps.clock = &clock;
    deps.analytics = analytics_.get();
    installer_ = std::make_unique<DefaultServicesInstaller>(deps);
    installer_->InstallBindings(container);

    Scene& scene = container.GetScene();
    GameObject& services = scene.CreateGameObject("GameServices");
    services.AddComponent<SaveOnFocusLoss>();
}

}  // namespace bh
