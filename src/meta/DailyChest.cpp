/*
 * Runs one chest from closed through openable to claimed, combining two flags, canBeOpened and
 * opened, with the claim kept by the task progress service. UnlockChest makes it openable and ends
 * the idle motion, a tap then records the claim and passes the reward to the tasks screen, and
 * ResetChest returns it to closed. The glow is driven by the scale of vfxTr, so each change of
 * state also has to settle that scale and any tween still running on it.
 */
#include "meta/DailyChest.h"

#include "data/game_data_service.h"
#include "meta/DailyTasksUI.h"
#include "platform/audio.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/os_bridge.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kWobbleDegrees = 90;
constexpr float kWobbleSeconds = 1.0f;
constexpr float kGlowScale = 0.5f;
// The animated chest images belong to one release of the art.
constexpr const char* kAnimatedChestVersion = "1.6.0";

void Show(Image* image, bool on) {
    if (image) {
        image->gameObject().SetActive(on);
    }
}

}  // namespace

void DailyChest::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
    if (auto* os = container.TryResolve<IOperatingSystemBridge>()) {
        appVersion_ = os->ApplicationVersion();
    }
}

void DailyChest::Awake() {
    if (button) {
        Handle<DailyChest> self(this);
        button->onClick.AddForever([self] {
            if (DailyChest* c = self.Get()) {
                c->OnChestClicked();
            }
        });
    }
    // The bar may have made the chest openable before it was first shown.
    if (IsClaimed()) {
        // The saved claim wins over canBeOpened, and opened is set with it so that ToggleChest
        // gives a claimed chest no glow.
        ToggleChestImage(Claimed);
        opened = true;
    } else {
        ToggleChestImage(canBeOpened ? Openable : Closed);
    }
}

void DailyChest::Start() {
    GetEngine().Async().Timer(*this, kIdleDelay, [this] {
        // UnlockChest may run before this delay ends, when there are no tweens to kill yet; the
        // flag keeps the motion from starting afterwards.
        if (!idleStopped_) {
            StartIdle();
        }
    });
}

void DailyChest::StartIdle() {
    if (!chestRect) {
        return;
    }
    // The motion's tweens belong to the chest image, so stopping them is killing its tweens.
    TweenManager& tweens = GetEngine().Tweens();
    tweens.KillTweensOf(Owner(chestRect->gameObject()));
    // Endless yoyo: up to 1.1 in half a second, then back down in the next half.
    tweens.Scale(*chestRect, kPulseScale, kPulseSeconds).SetLoops(-1, LoopType::Yoyo);
    // The curve peaks at 0.08 halfway, so from upright the chest tilts 90 * 0.08 = 7.2 degrees at
    // 0.5 s and is level again at 1 s.
    tweens.LocalRotate(*chestRect, {0, 0, kWobbleDegrees}, kWobbleSeconds)
        .SetEase(rotationCurve)
        .SetLoops(-1, LoopType::Yoyo);
}

void DailyChest::StopIdle() {
    if (chestRect) {
        GetEngine().Tweens().KillTweensOf(Owner(chestRect->gameObject()));
    }
}

bool DailyChest::IsClaimed() const {
    if (!gameDataService_) {
        return false;
    }
    ITaskProgressService& tasks = gameDataService_->TaskProgressService();
    return weeklyChest ? tasks.IsWeeklyChestClaimed(dailyChestData.chestId)
                       : tasks.IsDailyChestClaimed(dailyChestData.chestId);
}

void DailyChest::ToggleChestImage(int state) {
    // Everything is hidden first, so a state only has to name what it shows and no image of the
    // previous state stays behind.
    for (Image* image : {chestImage, chestImageCell, chestImageAnimated, chestImageAnimatedCell,
                         markImage, markImageCell}) {
        Show(image, false);
    }
    uikit::SetActive(getImage, false);
    imageState_ = state;
    switch (state) {
        case Closed:
            Show(chestImage, true);
            Show(chestImageCell, true);
            break;
        case Openable:
            // An exact match of the version text; any other version shows the closed chest's
            // images, with getImage marking it as openable.
            if (appVersion_ == kAnimatedChestVersion) {
                Show(chestImageAnimated, true);
                Show(chestImageAnimatedCell, true);
            } else {
                Show(chestImage, true);
                Show(chestImageCell, true);
            }
            uikit::SetActive(getImage, true);
            break;
        default:
            Show(markImage, true);
            Show(markImageCell, true);
            break;
    }
}

void DailyChest::UnlockChest() {
    // Set even for a claimed chest, which is why OnChestClicked checks the claim as well.
    canBeOpened = true;
    StopIdle();
    idleStopped_ = true;
    if (IsClaimed()) {
        return;
    }
    // The glow grows only while the chest is on display; for a hidden one, ToggleChest sets it
    // when the chest is next shown.
    if (toggle && vfxTr) {
        GetEngine().Tweens().Scale(*vfxTr, kGlowScale, weeklyChest ? 0.3f : 0.4f);
    }
    ToggleChestImage(Openable);
}

void DailyChest::ToggleChest(bool shown) {
    // A glow tween still running would overwrite the scale set below.
    if (vfxTr) {
        GetEngine().Tweens().KillTweensOf(Owner(vfxTr->gameObject()));
    }
    uikit::SetActive(chestCanvas, shown);
    toggle = shown;
    const bool glow = shown && canBeOpened && !opened;
    if (vfxTr) {
        vfxTr->SetLocalScale(Vector3{1, 1, 1} * (glow ? kGlowScale : 0.0f));
    }
    if (glow) {
        ToggleChestImage(Openable);
    }
}

void DailyChest::ResetChest() {
    canBeOpened = false;
    ToggleChestImage(Closed);
    opened = false;
    if (vfxTr) {
        GetEngine().Tweens().KillTweensOf(Owner(vfxTr->gameObject()));
        vfxTr->SetLocalScale(Vector3::Zero());
    }
}

void DailyChest::OnChestClicked() {
    if (opened || !canBeOpened || IsClaimed()) {
        return;
    }
    // Set before the calls below, so another tap arriving during them is refused by the check
    // above.
    opened = true;
    if (vfxTr) {
        GetEngine().Tweens().KillTweensOf(Owner(vfxTr->gameObject()));
        vfxTr->SetLocalScale(Vector3::Zero());
    }
    if (Container* c = GetScene().GetContainer()) {
        if (AudioManager* audio = c->TryResolve<AudioManager>()) {
            audio->Play("daily_chest");
        }
    }
    ToggleChestImage(Claimed);
    if (gameDataService_) {
        ITaskProgressService& tasks = gameDataService_->TaskProgressService();
        if (weeklyChest) {
            tasks.WeeklyChestClaimed(dailyChestData.chestId);
        } else {
            tasks.DailyChestClaimed(dailyChestData.chestId);
            // Opening a daily chest also counts towards a daily task; a weekly chest does not.
            tasks.UpdateDailyTaskProgression("openDailyChests");
        }
    }
    if (dailyTasksUI) {
        dailyTasksUI->ChestOpened(dailyChestData.reward);
    }
}

}  // namespace bh
