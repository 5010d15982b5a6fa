/*
 * Builds a default record, stamping only LastDailyActivity from the given clock.
 */
#include "data/game_data_dto.h"

#include "platform/clock.h"

namespace bh {

GameDataDto NewGameData(const IClock& clock) {
    GameDataDto d;
    d.LastDailyActivity = DateTime::LocalNow(clock);
    return d;
}

}  // namespace bh
