/*
 * Shows one hint at a time from shared widgets: FadeObject places the overlay and shows the text,
 * ShowSideHint adds the hand, the mask and one lit half, and DisableTutorial hides all of it
 * again. The side flags live in TowerJumpTutorialFlags rather than in the component, so they can
 * be read without an overlay. The hand's pulse is created once per enable and then only paused and
 * resumed as hints come and go.
 */
#include "meta/TowerJumpTutorial.h"

#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "gameplay/gameplay_seams.h"
#include "meta/DoubleJumpTutorial.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

void TowerJumpTutorial::Construct(Container& container) {
    camera_ = container.TryResolve<ICameraRig>();
    gameDataService_ = container.TryResolve<IGameDataService>();
}

void TowerJumpTutorial::Awake() {
    instance_ = this;
}

void TowerJumpTutorial::OnEnable() {
    pulse_.Kill();
    if (handRect) {
        // The killed pulse may have left the hand part-way shrunk, so the scale goes back to 1
        // before the new one starts. It then runs from 1 to 0.8 and back, 0.75 s each way, without
        // end.
        handRect->SetLocalScale({1, 1, 1});
        pulse_ = GetEngine()
                     .Tweens()
                     .Scale(*handRect, kPulseScale, kPulseSeconds)
                     .SetLoops(-1, LoopType::Yoyo);
        // It moves only while the hand is shown (a hidden hand needs no frames of layout).
        if (!handObj || !handObj->ActiveSelf()) {
            pulse_.Pause();
        }
    }
}

void TowerJumpTutorial::OnDisable() {
    pulse_.Kill();
}

void TowerJumpTutorial::OnDestroy() {
    pulse_.Kill();
    // Clears the pointer only while it still names this overlay, so a newer one that has already
    // run Awake keeps its place.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

bool TowerJumpTutorial::TutorialEnabled() {
    return TowerJumpTutorialFlags::TutorialEnabled;
}

void TowerJumpTutorial::SetTutorialEnabled(bool on) {
    TowerJumpTutorialFlags::TutorialEnabled = on;
}

bool TowerJumpTutorial::leftTutorialEnabled() const {
    return TowerJumpTutorialFlags::leftTutorialEnabled;
}

bool TowerJumpTutorial::rightTutorialEnabled() const {
    return TowerJumpTutorialFlags::rightTutorialEnabled;
}

// The text stands for the whole hint: FadeObject switches it on for each kind of hint and
// DisableTutorial switches it off.
bool TowerJumpTutorial::IsShown() const {
    return tutorialText && tutorialText->gameObject().ActiveSelf();
}

void TowerJumpTutorial::FadeObject(bool atBottle, const Vector3& target) {
    Vector3 at = target;
    if (atBottle) {
        // With no live bottle the passed target is used instead; for side hints that is the world
        // origin.
        if (BottleControl* bottle = BottleControl::Instance()) {
            at = bottle->transform().Position();
        }
    }
    if (rectTransform) {
        PlaceOnWorldPoint(*rectTransform, camera_, at);
    }
    if (tutorialText) {
        tutorialText->gameObject().SetActive(true);
    }
}

void TowerJumpTutorial::ShowSideHint(RectTransform* handAnchor, GameObject* highlight,
                                     const char* text) {
    FadeObject(true, Vector3::Zero());
    if (tutorialObjRect && handAnchor) {
        tutorialObjRect->SetAnchoredPosition(handAnchor->AnchoredPosition());
    }
    uikit::SetActive(handObj, true);
    // Resumes the pulse that OnEnable or DisableTutorial left paused while the hand was hidden.
    pulse_.Play();
    uikit::SetActive(softMaskObj, true);
    // Lights only the half it is given. DisableTutorial puts out both, so it has to run between a
    // left and a right hint.
    uikit::SetActive(highlight, true);
    if (tutorialText) {
        tutorialText->SetText(text);
    }
}

void TowerJumpTutorial::ShowLeftTutorial() {
    ShowSideHint(leftSideHandTr, leftSideGreen, kLeftText);
    TowerJumpTutorialFlags::leftTutorialEnabled = true;
    if (gameDataService_) {
        gameDataService_->GameModesService().SetModePlayed(GameMode::TowerJump);
    }
}

void TowerJumpTutorial::ShowRightTutorial() {
    ShowSideHint(rightSideHandTr, rightSideGreen, kRightText);
    TowerJumpTutorialFlags::rightTutorialEnabled = true;
}

// Uses the right hint's hand, highlight and flag; only the text differs, so taps count as they do
// for the right hint.
void TowerJumpTutorial::ShowOffScreenTutorial() {
    ShowSideHint(rightSideHandTr, rightSideGreen, kOffScreenText);
    TowerJumpTutorialFlags::rightTutorialEnabled = true;
}

// Sets no side flag and leaves the hand alone.
void TowerJumpTutorial::ShowCoinTutorial(const Vector3& starPosition) {
    FadeObject(false, starPosition);
    uikit::SetActive(softMaskObj, true);
    if (tutorialText) {
        tutorialText->SetText(kCoinText);
    }
    uikit::SetActive(tapToContinue, true);
    if (gameDataService_) {
        gameDataService_->TowerJumpMode().SetTowerJumpTutorialPassed(true);
    }
}

void TowerJumpTutorial::DisableTutorial() {
    uikit::SetActive(softMaskObj, false);
    uikit::SetActive(handObj, false);
    // Paused, not killed, so that the next side hint can resume the same tween.
    pulse_.Pause();
    uikit::SetActive(leftSideGreen, false);
    uikit::SetActive(rightSideGreen, false);
    if (tutorialText) {
        tutorialText->gameObject().SetActive(false);
    }
    uikit::SetActive(tapToContinue, false);
    TowerJumpTutorialFlags::leftTutorialEnabled = false;
    TowerJumpTutorialFlags::rightTutorialEnabled = false;
}

}  // namespace bh
