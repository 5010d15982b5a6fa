#include "gameplay/GameplayBackdrop.h"

#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "platform/container.h"
#include "platform/engine.h"

namespace bh {

void GameplayBackdrop::Construct(Container& container) {
    gameManager_ = container.TryResolve<GameManager>();
    gamePlay_ = container.TryResolve<GamePlayControl>();
}

void GameplayBackdrop::OnEnable() {
    pointer_ = GetEngine().GetInput().OnPointer.Add([this](const PointerEvent& e) {
        if (e.phase == PointerPhase::Down) {
            PointerDown(e);
        }
    });
}

void GameplayBackdrop::OnDisable() {
    pointer_.Disconnect();
}

void GameplayBackdrop::PointerDown(const PointerEvent& e) {
    // The level routes the tap in the state from before it; the game manager then starts play
    // from the main menu with its own first kick.
    if (gamePlay_) {
        gamePlay_->Backdrop_PointerDown(e.position);
    }
    if (gameManager_) {
        gameManager_->BackDropClick();
    }
}

}  // namespace bh
