/*
 * Collects pointers to the matching skins and draws one by index, so the result points into the
 * settings' own bottleList and is valid only while that list stays unchanged.
 */
#include "meta/skin_rewards.h"

#include <vector>

#include "data/bottles_settings.h"
#include "data/game_data_service.h"
#include "platform/random.h"

namespace bh {

const BottleData* PickLockedGemSkin(const BottlesSettings* settings, IGameDataService* data,
                                    Random* random) {
    if (!settings || !data) {
        return nullptr;
    }
    std::vector<const BottleData*> candidates;
    for (const BottleData& b : settings->bottleList) {
        if (b.groupType == EBottleGroupType::ForCurrency &&
            b.bottleType != EBottleType::BottleDefault && b.bottleType != EBottleType::Bottle1 &&
            !data->BottleService().IsBottleUnlocked(b.bottleType)) {
            candidates.push_back(&b);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // Without a random source the first candidate in list order is taken. The upper bound has to
    // be exclusive: three candidates allow 0 to 2.
    const int pick = random ? random->Range(0, int(candidates.size())) : 0;
    return candidates[size_t(pick)];
}

}  // namespace bh
