// The calls the bottle and the level flow make into the parts of the game around them: screens
// and the HUD, the tutorials, the cameras, sound, analytics, the ads controller's play timer and
// the bottle's skin model. Each seam is a small interface with a default that does nothing, so
// the level runs on its own (tests, the headless runner) until the real parts are wired in.
//
// Rules: the gameplay components resolve each seam from the container when they are injected
// (TryResolve); an unbound seam is its no-op default, which lives for the whole process. Seams
// are called synchronously on the main thread, inside the operation that causes them.
// The tower-jump tutorial flags are process-wide values; ResetTutorialFlags restores them.
#pragma once

#include <optional>
#include <string_view>

#include "data/game_types.h"
#include "platform/math.h"

namespace bh {

class Container;

// Screens, menus and small scene widgets the level flow drives.
class IGameplayScreens {
  public:
    virtual ~IGameplayScreens() = default;
    virtual void ToggleEndlessLobby(bool on) {}
    virtual void ToggleSettingsButton(bool on) {}
    virtual void ToggleChallengesButton(bool on) {}
    virtual void ToggleVipModeButton(bool on) {}
    virtual void ToggleGameModes(bool on) {}
    virtual void OpenTowerJumpLevels() {}
    virtual void ToggleNicknamePopUp(bool on) {}
    virtual void UpdateChallengeBestResults() {}
    virtual void UpdateChallengesUnlocked() {}
    virtual void HideReviveScreen() {}
    // Shows the rate-us window outside the screen stack.
    virtual void ShowRateUs() {}
    virtual void ShowGameTitle() {}
    virtual void HideGameTitle() {}
};

// The gameplay HUD's hooks: the challenge timer, the jump counter and its challenge widgets.
class IGameplayHud {
  public:
    virtual ~IGameplayHud() = default;
    virtual void ToggleChallengeTimer(bool on, bool isWin) {}
    virtual void ChallengeJump() {}
    virtual void SetChallengesUI() {}
    // Refreshes the tower-jump star row from GameManager::TowerJumpStars.
    virtual void UpdateTowerJumpStars() {}
};

// The tutorials the bottle and the level flow open and close.
class IGameplayTutorials {
  public:
    virtual ~IGameplayTutorials() = default;
    virtual void DisableTowerJumpTutorial() {}
    virtual void ShowTowerJumpLeftTutorial() {}
    virtual void ShowDoubleJumpTutorial(bool show) {}
    // Whether a double-jump overlay listens (it lets the frozen room objects move on).
    virtual bool HasDoubleJumpTutorial() const { return false; }
    // The tower-jump tutorial's hints; HasTowerJumpTutorial is false while no overlay exists.
    virtual bool HasTowerJumpTutorial() const { return false; }
    virtual void ShowTowerJumpRightTutorial() {}
    virtual void ShowTowerJumpOffScreenTutorial() {}
    virtual void ShowTowerJumpCoinTutorial(const Vector3& coinPosition) {}
};

// The tower-jump tutorial's process-wide flags.
struct TowerJumpTutorialFlags {
    static inline bool TutorialEnabled = false;
    static inline bool leftTutorialEnabled = false;
    static inline bool rightTutorialEnabled = false;
};
inline void ResetTutorialFlags() {
    TowerJumpTutorialFlags::TutorialEnabled = false;
    TowerJumpTutorialFlags::leftTutorialEnabled = false;
    TowerJumpTutorialFlags::rightTutorialEnabled = false;
}

// The cameras: alignment after a build, and the main camera's projection.
class ICameraRig {
  public:
    virtual ~ICameraRig() = default;
    virtual void Align() {}
    virtual void AlignForTowerJump(const Vector3& towerAnchor) {}
    // Screen pixels (origin bottom-left) and depth of a world point; none without a camera.
    virtual std::optional<Vector3> WorldToScreenPoint(const Vector3& world) const {
        return std::nullopt;
    }
    // The world point at screen pixels (x, y) and a depth from the camera; none without one.
    virtual std::optional<Vector3> ScreenToWorldPoint(const Vector3& screen) const {
        return std::nullopt;
    }
    virtual std::optional<Vector3> CameraPosition() const { return std::nullopt; }
    // Whether the ads controller reports a banner on screen.
    virtual bool BannerEnabled() const { return false; }
};

// Plays a named sound once, in 2D, at full volume.
class ISoundPlayer {
  public:
    virtual ~ISoundPlayer() = default;
    virtual void PlayOnce(std::string_view name) {}
};

// Level analytics and the ads controller's play-time timer.
class IGameplayAnalytics {
  public:
    virtual ~IGameplayAnalytics() = default;
    virtual void LevelStart() {}
    virtual void LevelFinish() {}
    // An event without parameters ("end_mode_firstStart", "tower_mode_firstStart").
    virtual void LogEvent(std::string_view name) {}
    virtual void StartPlayTimer() {}
    virtual void StopPlayTimer() {}
};

// The skin model under the bottle: its effects and the burnt tint.
class IBottleSkinModel {
  public:
    virtual ~IBottleSkinModel() = default;
    virtual void StopEffects() {}
    virtual void PlayEffects() {}
    virtual void ApplyBurntEffect() {}
    virtual void ResetColors() {}
};

// The seams one component uses, resolved once from the container.
struct GameplaySeams {
    IGameplayScreens* screens;
    IGameplayHud* hud;
    IGameplayTutorials* tutorials;
    ICameraRig* camera;
    ISoundPlayer* sound;
    IGameplayAnalytics* analytics;

    // The bound seams of the container, the no-op defaults for the rest.
    static GameplaySeams From(const Container& container);
    // All no-op defaults.
    static GameplaySeams Null();
};

}  // namespace bh
