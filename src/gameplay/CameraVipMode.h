// CameraVipMode: per world, switches between a standard camera and a VIP camera (the player's VIP
// camera mode) and sets the camera pitch for the mode.
//
// Owns: which of its six camera objects is active, and the pitch of the three pitch transforms.
// Rules:
//  - On start, on a world change and on a game-mode change every camera goes off and the pair of
//    the current world is switched by GameManager::VipModeEnabled; a world without a pair
//    (anything but House, Park and NYC) switches nothing.
//  - IInApp::OnVipModeChanged switches by the new value, never in tower-jump mode.
//  - After every preparation (GameManager::BestResultsUpdated) the pitch is 0 in tower-jump mode
//    (standard camera) and defaultCameraAngle otherwise; y and z of every pitch come from
//    houseCamera.
//  - Every switch sets BottleControl::TeleportSkipFrames to 1. Subscriptions die with it.
#pragma once

#include "data/game_types.h"
#include "platform/event.h"
#include "platform/scene.h"

namespace bh {

class GameManager;
class IGameDataService;
class WorldControl;

class CameraVipMode : public Component {
  public:
    Handle<GameObject> standardHouseCamera, vipHouseCamera;
    Handle<GameObject> standardParkCamera, vipParkCamera;
    Handle<GameObject> standardNYCCamera, vipNYCCamera;
    Handle<GameObject> houseCamera, parkCamera, nycCamera;
    float defaultCameraAngle = 11.02f;

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateCameraSettings(bool vip);
    void ToggleCameraAngle();

  private:
    void ResetCameras();
    WorldControl* World() const;

    GameManager* gameManager_ = nullptr;
    IGameDataService* gameData_ = nullptr;
    WorldControl* world_ = nullptr;
    ConnectionBag connections_;
};

}  // namespace bh
