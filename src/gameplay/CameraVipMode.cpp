/*
 * Listens to VIP, world, mode and best-results signals and answers them by switching the current
 * world's camera pair or setting the pitch of the rigs. World and mode changes pass through
 * ResetCameras, which clears all six cameras before UpdateCameraSettings turns one on. Construct
 * must run before Awake, which subscribes to the services found there; the world and the manager
 * fall back to their static instances.
 */
#include "gameplay/CameraVipMode.h"

#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/GameManager.h"
#include "platform/container.h"
#include "world/WorldControl.h"

namespace bh {

void CameraVipMode::Construct(Container& container) {
    gameManager_ = container.TryResolve<GameManager>();
    gameData_ = container.TryResolve<IGameDataService>();
    world_ = container.TryResolve<WorldControl>();
}

WorldControl* CameraVipMode::World() const {
    return world_ ? world_ : WorldControl::Instance();
}

void CameraVipMode::Awake() {
    if (gameData_) {
        connections_ += gameData_->InApp().OnVipModeChanged().Add([this](bool enabled) {
            // In tower-jump mode the new value is replaced by false, so the pair still switches,
            // to its standard camera.
            UpdateCameraSettings(enabled && GameManager::CurrentGameMode() != GameMode::TowerJump);
        });
    }
    if (WorldControl* world = World()) {
        connections_ += world->OnWorldChanged().Add([this] { ResetCameras(); });
    }
    connections_ += GameManager::GameModeChanged().Add([this](GameMode) { ResetCameras(); });
    connections_ += GameManager::BestResultsUpdated().Add([this] { ToggleCameraAngle(); });
}

void CameraVipMode::Start() {
    ResetCameras();
}

void CameraVipMode::OnDestroy() {
    // The listeners capture this, so they must be gone before the component is.
    connections_.Clear();
}

void CameraVipMode::ResetCameras() {
    // All six go off, not just one pair, because the active camera may belong to the world just
    // left.
    for (Handle<GameObject>* camera : {&standardHouseCamera, &vipHouseCamera, &standardParkCamera,
                                       &vipParkCamera, &standardNYCCamera, &vipNYCCamera}) {
        if (GameObject* go = camera->Get()) {
            go->SetActive(false);
        }
    }
    const GameManager* manager = gameManager_ ? gameManager_ : GameManager::Instance();
    UpdateCameraSettings(manager && manager->VipModeEnabled());
}

void CameraVipMode::UpdateCameraSettings(bool vip) {
    WorldControl* world = World();
    if (world) {
        Handle<GameObject>* standard = nullptr;
        Handle<GameObject>* special = nullptr;
        switch (world->CurrentWorld()) {
            case WorldType::House:
                standard = &standardHouseCamera;
                special = &vipHouseCamera;
                break;
            case WorldType::Park:
                standard = &standardParkCamera;
                special = &vipParkCamera;
                break;
            case WorldType::NYC:
                standard = &standardNYCCamera;
                special = &vipNYCCamera;
                break;
            // Both pointers stay null here, so after a reset all six cameras remain off.
            default:
                break;
        }
        if (standard && special) {
            if (GameObject* go = standard->Get()) {
                go->SetActive(!vip);
            }
            if (GameObject* go = special->Get()) {
                go->SetActive(vip);
            }
        }
    }
    // Set even when no world or pair was found.
    BottleControl::TeleportSkipFrames = 1;
}

void CameraVipMode::ToggleCameraAngle() {
    float pitch = defaultCameraAngle;
    if (GameManager::CurrentGameMode() == GameMode::TowerJump) {
        UpdateCameraSettings(false);
        pitch = 0;
    }
    // Without a house rig, y and z become 0 on the other rigs too.
    GameObject* reference = houseCamera.Get();
    const Vector3 e = reference ? reference->transform().LocalEulerAngles() : Vector3::Zero();
    for (Handle<GameObject>* rig : {&houseCamera, &parkCamera, &nycCamera}) {
        if (GameObject* go = rig->Get()) {
            go->transform().SetLocalEulerAngles({pitch, e.y, e.z});
        }
    }
}

}  // namespace bh
