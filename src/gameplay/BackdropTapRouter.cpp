#include "gameplay/BackdropTapRouter.h"

#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"

namespace bh {

void BackdropTapRouter::Construct(Container& container) {
    gameManager_ = container.TryResolve<GameManager>();
    gamePlay_ = container.TryResolve<GamePlayControl>();
}

void BackdropTapRouter::OnEnable() {
    Listen();
}

void BackdropTapRouter::SetBackdrop(GameplayBackdrop& backdrop) {
    backdrop_ = Handle<GameplayBackdrop>(&backdrop);
    if (Enabled() && gameObject().ActiveInHierarchy()) {
        Listen();
    }
}

void BackdropTapRouter::Listen() {
    if (GameplayBackdrop* backdrop = backdrop_.Get()) {
        pointer_ = backdrop->onPointerDown.Add([this](const PointerEventData& e) {
            PointerDown(PointerEvent{PointerPhase::Down, e.position});
        });
        return;
    }
    // Without the UI's backdrop the router reads raw input, so a tap on a window or button over
    // the level must be told apart here (the backdrop only hears taps nothing above it took).
    pointer_ = GetEngine().GetInput().OnPointer.Add([this](const PointerEvent& e) {
        if (e.phase == PointerPhase::Down && !SceneUi::RaycastTop(GetScene(), e.position).graphic) {
            PointerDown(e);
        }
    });
}

void BackdropTapRouter::OnDisable() {
    pointer_.Disconnect();
}

void BackdropTapRouter::PointerDown(const PointerEvent& e) {
    // The level routes the tap in the state from before it; the game manager then starts play
    // from the main menu with its own first kick. Outside play the level takes no tap: after a
    // limit failure it is still in Run while the game is back in the main menu, and the tap
    // that starts the next attempt must kick once.
    const bool inPlay =
        !gameManager_ || gameManager_->CurrentState() == GameManager::State::GamePlay;
    if (gamePlay_ && inPlay) {
        gamePlay_->Backdrop_PointerDown(e.position);
    }
    if (gameManager_) {
        gameManager_->BackDropClick();
    }
}

}  // namespace bh
