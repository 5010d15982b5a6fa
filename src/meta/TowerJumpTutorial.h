// TowerJumpTutorial: the hints of the first tower-jump level: tap the left side, tap the right
// side, jump off-screen to come in on the other side, collect a star. A side hint darkens the
// screen around the bottle, lights that half of the screen and points the pulsing hand at it;
// while it is up only taps on that half kick (the level control reads the side flags).
//
// Owns: the hand's pulse (restarted at every enable). Instance is the live overlay.
// Rules:
//  - The left hint also marks the tower mode as played; the star hint marks the tutorial as
//    passed for good (even if the level is then lost) and shows "tap to continue".
//  - Every kick closes whatever hint is up and clears both side flags (DisableTutorial).
//  - The overlay takes no taps. Main thread only.
#pragma once

#include "platform/scene.h"
#include "platform/tween.h"

namespace bh {

class ICameraRig;
class IGameDataService;
class RectTransform;
class Text;

class TowerJumpTutorial : public Component {
  public:
    static constexpr float kPulseScale = 0.8f;
    static constexpr float kPulseSeconds = 0.75f;
    static constexpr const char* kLeftText = "TAP ON THE LEFT SIDE TO JUMP LEFT";
    static constexpr const char* kRightText = "TAP ON THE RIGHT SIDE TO JUMP RIGHT";
    static constexpr const char* kOffScreenText = "JUMP OFF-SCREEN TO GET THE OPPOSITE SIDE";
    static constexpr const char* kCoinText = "COLLECT AT LEAST 1 STAR TO UNLOCK NEXT LEVEL";

    // Widgets, set by the layout.
    RectTransform* rectTransform = nullptr;
    Transform* handRect = nullptr;
    RectTransform* tutorialObjRect = nullptr;
    GameObject* softMaskObj = nullptr;
    GameObject* handObj = nullptr;
    GameObject* leftSideGreen = nullptr;
    GameObject* rightSideGreen = nullptr;
    GameObject* tapToContinue = nullptr;
    Text* tutorialText = nullptr;
    RectTransform* leftSideHandTr = nullptr;
    RectTransform* rightSideHandTr = nullptr;

    static TowerJumpTutorial* Instance() { return instance_; }

    void Construct(Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowLeftTutorial();
    void ShowRightTutorial();
    void ShowOffScreenTutorial();
    void ShowCoinTutorial(const Vector3& starPosition);
    void DisableTutorial();
    void FadeObject(bool atBottle, const Vector3& target);

    static bool TutorialEnabled();
    static void SetTutorialEnabled(bool on);
    bool leftTutorialEnabled() const;
    bool rightTutorialEnabled() const;
    // A hint is up (the text is shown).
    bool IsShown() const;

  private:
    void ShowSideHint(RectTransform* handAnchor, GameObject* highlight, const char* text);

    ICameraRig* camera_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    Tween pulse_;

    static inline TowerJumpTutorial* instance_ = nullptr;
};

}  // namespace bh
