/*
 * Creates the save-data and reward services, binds them in the container under their interfaces
 * and leaves plain static pointers to two of them. InstallBindings runs the private steps in
 * order, and the data service is built on the persistence service that an earlier step stored in
 * the installer.
 */
#include "data/default_services_installer.h"

#include "platform/container.h"
#include "platform/log.h"

namespace bh {

GameDataService* DefaultServicesInstaller::gameDataService_ = nullptr;
RewardService* DefaultServicesInstaller::rewardService_ = nullptr;

DefaultServicesInstaller::DefaultServicesInstaller(DefaultServicesInstallerDeps deps)
    : deps_(std::move(deps)) {
    // BindDataPersistance later dereferences both pointers without another check.
    BH_ASSERT(deps_.prefs && deps_.clock, "the installer needs a preference store and a clock");
}

void DefaultServicesInstaller::ResetStatics() {
    gameDataService_ = nullptr;
    rewardService_ = nullptr;
}

// BindDataPersistance has to stay ahead of BindGameDataService, which dereferences
// dataPersistenceService_; the other way round that pointer would still be null on a first run.
void DefaultServicesInstaller::InstallBindings(Container& container) {
    BindInstallerInterfaces(container);
    BindDataPersistance(container);
    BindGameDataService(container);
    BindGameManager(container);
    BindGamePlatControl(container);
    BindLevelProgressControl(container);
    BindRewardService(container);
}

void DefaultServicesInstaller::BindInstallerInterfaces(Container& container) {
    container.BindInstance<IInitializable>(*this);
}

void DefaultServicesInstaller::BindDataPersistance(Container& container) {
    dataPersistenceService_ =
        std::make_shared<DataPersistenceService>(*deps_.prefs, *deps_.clock, gameDataVersion_);
    container.Bind<IDataPersistenceService<GameDataDto>>(dataPersistenceService_);
}

void DefaultServicesInstaller::BindGameDataService(Container& container) {
    GameDataServiceDeps deps;
    deps.clock = deps_.clock;
    deps.prefs = deps_.prefs;
    deps.appVersion = deps_.appVersion;
    deps.analytics = deps_.analytics;
    deps.notifications = deps_.notifications;
    deps.worldFlags = deps_.worldFlags;
    deps.deferSaves = deps_.deferSaves;
    auto service = std::make_shared<GameDataService>(*dataPersistenceService_, std::move(deps));
    // Does not keep the service alive, so it is usable only while some shared owner still holds
    // the object.
    gameDataService_ = service.get();
    container.Bind<IGameDataService>(service);
}

void DefaultServicesInstaller::BindRewardService(Container& container) {
    auto service = std::make_shared<RewardService>();
    rewardService_ = service.get();
    container.Bind<IRewardService>(service);
}

}  // namespace bh
