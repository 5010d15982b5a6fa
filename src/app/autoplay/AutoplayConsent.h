// Stand-in for the privacy window while the game has none: a bot run on a save that has never
// shown the consent dialog (a fresh install, or no data directory at all) starts as if the
// player had accepted it, which is what the bot will do once the window exists. Without it the
// level's tap routing ignores every tap after the one that starts play. A save whose player has
// already answered the dialog keeps its answer.
#pragma once

namespace bh {

class IGameDataService;

// True when the consent was seeded.
bool SeedAutoplayConsent(IGameDataService& data);

}  // namespace bh
