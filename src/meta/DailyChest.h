// DailyChest: one chest on the daily or the weekly bar of the tasks screen. It becomes openable
// once the bar reaches its percentage, opens once per daily or weekly period for its gems, and
// shows closed, openable or claimed.
//
// Owns: its idle motion (a pulse and a wobble) and the glow behind it.
// Rules:
//  - A chest already claimed in the save record shows the claimed mark and ignores taps.
//  - A tap opens it only while it is openable and not opened: the claim is recorded first
//    (saved), then the screen shows the reward and flies the gems.
//  - Main thread only.
#pragma once

#include "data/config_assets.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace bh {

class Button;
class DailyTasksUI;
class IGameDataService;
class Image;

class DailyChest : public Component {
  public:
    enum ImageState { Closed = 0, Openable = 1, Claimed = 2 };
    static constexpr float kIdleDelay = 0.75f;

    bool weeklyChest = false;
    DailyChestData dailyChestData;
    Button* button = nullptr;
    GameObject* chestCanvas = nullptr;
    Transform* vfxTr = nullptr;
    Transform* chestRect = nullptr;
    // The wobble's share of its 90 degrees over one swing: a small tilt there and back.
    AnimationCurve rotationCurve{{{0, 0}, {0.5f, 0.08f}, {1, 0}}};
    Image* chestImage = nullptr;
    Image* chestImageCell = nullptr;
    Image* chestImageAnimated = nullptr;
    Image* chestImageAnimatedCell = nullptr;
    Image* markImage = nullptr;
    Image* markImageCell = nullptr;
    GameObject* getImage = nullptr;
    DailyTasksUI* dailyTasksUI = nullptr;

    bool canBeOpened = false;
    bool opened = false;
    bool toggle = false;

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;

    void UnlockChest();
    void ToggleChest(bool shown);
    void ResetChest();
    void OnChestClicked();
    float GetChestUnlockValue() const { return dailyChestData.unlockValue; }
    bool IsClaimed() const;
    int ImageShown() const { return imageState_; }

  private:
    void ToggleChestImage(int state);
    void StartIdle();
    void StopIdle();

    IGameDataService* gameDataService_ = nullptr;
    std::string appVersion_;
    bool idleStopped_ = false;
    int imageState_ = Closed;
};

}  // namespace bh
