#include "gameplay/LevelEndContinuation.h"

#include "data/player_progress_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/GamePlayControl.h"
#include "world/WorldControl.h"

namespace bh {

void ContinueAfterInterstitial(GameManager& manager, GamePlayControl& gamePlay, WorldControl* world,
                               IPlayerProgressService& progress) {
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
