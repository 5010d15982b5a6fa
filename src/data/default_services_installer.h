// The scene's service installer: creates the persistence service and the data-service facade
// (which loads and repairs the save record), the reward service, and binds them in the
// container, in a fixed order, before any scene component is created.
//
// Rules: InstallBindings runs once per scene load. The two statics hold the data service and
// the reward service for objects the container does not create; they are set only by
// InstallBindings and cleared by ResetStatics (tests, scene teardown). The installer owns what
// it creates through the container's bindings; the statics are plain pointers into them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/data_persistence_service.h"
#include "data/game_data_service.h"
#include "data/reward_service.h"

namespace bh {

class Container;

// An object the container initialises after binding.
class IInitializable {
  public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

struct DefaultServicesInstallerDeps {
    IPreferenceStore* prefs = nullptr;  // required
    const IClock* clock = nullptr;      // required
    std::string appVersion = BH_APP_VERSION;
    IDataAnalytics* analytics = nullptr;
    IChallengeNotificationScheduler* notifications = nullptr;
    IWorldBuilderFlags* worldFlags = nullptr;
    std::function<bool()> deferSaves = nullptr;  // GameDataServiceDeps::deferSaves
};

class DefaultServicesInstaller final : public IInitializable {
  public:
    explicit DefaultServicesInstaller(DefaultServicesInstallerDeps deps);

    void InstallBindings(Container& container);
    void Initialize() override {}

    // The data version in the record's key.
    const std::string& GameDataVersion() const { return gameDataVersion_; }
    DataPersistenceService* PersistenceService() const { return dataPersistenceService_.get(); }

    static GameDataService* GameDataServiceInstance() { return gameDataService_; }
    static RewardService* RewardServiceInstance() { return rewardService_; }
    static void ResetStatics();

  private:
    void BindInstallerInterfaces(Container& container);
    void BindDataPersistance(Container& container);
    void BindGameDataService(Container& container);
    // The game manager, the level state machine and the level progress bind themselves here
    // once they exist in the scene; nothing to bind before that.
    void BindGameManager(Container& container) {}
    void BindGamePlatControl(Container& container) {}
    void BindLevelProgressControl(Container& container) {}
    void BindRewardService(Container& container);

    DefaultServicesInstallerDeps deps_;
    std::string gameDataVersion_ = "001";
    std::shared_ptr<DataPersistenceService> dataPersistenceService_;

    static GameDataService* gameDataService_;
    static RewardService* rewardService_;
};

}  // namespace bh
