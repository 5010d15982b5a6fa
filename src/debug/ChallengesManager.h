// ChallengesManager: a tester's keyboard shortcut. Each frame, when the S key goes down, the
// game manager prepares the challenge in roomPrefab as challenge index 1.
//
// Rules: main thread. Nothing happens without a challenge or a game manager.
#pragma once

#include <optional>

#include "data/config_assets.h"
#include "platform/scene.h"

namespace bh {

class GameManager;

class ChallengesManager final : public Component {
  public:
    std::optional<ChallengeData> roomPrefab;

    void Construct(Container& container) override;
    void Update() override;

  private:
    Handle<GameManager> gameManager_;
};

}  // namespace bh
