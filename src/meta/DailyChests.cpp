/*
 * Passes the bar's progress, visibility and resets on to each chest in the row.
 */
#include "meta/DailyChests.h"

#include "meta/DailyChest.h"

namespace bh {

void DailyChests::CheckChests(float percent) {
    for (DailyChest* chest : chests) {
        // The limit is inclusive: at 50 percent, a chest set to 50 unlocks.
        if (chest->dailyChestData.unlockValue <= percent) {
            chest->UnlockChest();
        }
    }
}

void DailyChests::ToggleChests(bool shown) {
    for (DailyChest* chest : chests) {
        chest->ToggleChest(shown);
    }
}

void DailyChests::ResetChests() {
    for (DailyChest* chest : chests) {
        chest->ResetChest();
    }
}

}  // namespace bh
