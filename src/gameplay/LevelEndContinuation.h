// What follows the end-of-level interstitial request (none is ever shown): in the Normal mode the
// world of the player's total progress is switched to (which prepares the regular level again),
// then the next level after a won attempt (followed by the rate-us prompt) or a restart after a
// lost one. Both return the game to the main menu. When both build the same level, the second
// build may take the rooms of the first (WorldControl::KeepRoomsScope).
//
// Rules: main thread, one frame after the request; the ads controller calls it.
#pragma once

namespace bh {

class GameManager;
class GamePlayControl;
class IPlayerProgressService;
class WorldControl;

void ContinueAfterInterstitial(GameManager& manager, GamePlayControl& gamePlay, WorldControl* world,
                               IPlayerProgressService& progress);

}  // namespace bh
