/*
 * Polls one key each frame and hands the configured challenge to the game manager, which is looked
 * up once, when the component is constructed.
 */
#include "debug/ChallengesManager.h"

#include "gameplay/GameManager.h"
#include "platform/container.h"
#include "platform/engine.h"

namespace bh {

void ChallengesManager::Construct(Container& container) {
    gameManager_ = container.TryResolve<GameManager>();
}

void ChallengesManager::Update() {
    if (!GetEngine().GetInput().GetKeyDown("S")) {
        return;
    }
    if (GameManager* manager = gameManager_.Get(); manager && roomPrefab) {
        manager->PrepareSceneForChallenge(*roomPrefab, 1);
    }
}

}  // namespace bh
