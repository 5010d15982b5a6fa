// The colour sets of the rooms: one wall and one floor colour per set (GameManager::levelColors,
// read by RoomBlock). The wall colour tints the world's backdrop (the House's wallpaper, the
// Park's foliage, NYC's building fronts), the floor colour its ground.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bh {

struct LevelColor {
    Color wallColor{0, 0, 1, 1};
    Color floorColor{1, 1, 1, 1};
};

struct LevelColorData {
    std::vector<LevelColor> configColors;
    // A world's own colour sets, by the world's name ("Park", "NYC"); a world without a list of
    // its own uses configColors.
    std::map<std::string, std::vector<LevelColor>> worldColors;

    const std::vector<LevelColor>& ColorsFor(const std::string& worldName) const {
        auto it = worldColors.find(worldName);
        return it == worldColors.end() || it->second.empty() ? configColors : it->second;
    }
};

}  // namespace bh
