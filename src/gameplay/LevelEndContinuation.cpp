#include "gameplay/LevelEndContinuation.h"

#include <optional>

#include "data/player_progress_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "world/WorldControl.h"

namespace bh {

void ContinueAfterInterstitial(GameManager& manager, GamePlayControl& gamePlay, WorldControl* world,
                               IPlayerProgressService& progress) {
    // The world switch builds the level of the progress and the return to the menu builds it
    // again: the second build takes the first one's rooms when nothing could tell them apart.
    std::optional<WorldControl::KeepRoomsScope> keep;
    if (world) {
        keep.emplace(*world);
    }
    if (GameManager::CurrentGameMode() == GameMode::Normal && world) {
        world->SwitchWorld(world->GetWorldTypeByLevelIndex(progress.TotalProgress()));
    }
    if (gamePlay.IsWon()) {
        manager.LevelNext();
        manager.RequestStoreReview();
    } else {
        manager.LevelRestart();
    }
}

}  // namespace bh
