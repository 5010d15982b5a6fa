// The colour sets of the rooms: one wall and one floor colour per set (GameManager::levelColors,
// read by RoomBlock).
#pragma once

#include <vector>

#include "platform/math.h"

namespace bh {

struct LevelColor {
    Color wallColor{0, 0, 1, 1};
    Color floorColor{1, 1, 1, 1};
};

struct LevelColorData {
    std::vector<LevelColor> configColors;
};

}  // namespace bh
