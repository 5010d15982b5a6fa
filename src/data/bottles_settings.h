// The bottle catalogue, filled in the asset "settings/BottlesSettings": what each skin looks like
// and how it is obtained, in shop order, with the premium skins in their own list.
//
// Rules: look-ups take the first entry with the type; GetBottleGroupType searches the regular
// list only. A missing or malformed asset gives an empty catalogue with logged errors that name
// the file and field.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/bottle_types.h"

namespace bh {

class Resources;

struct BottleData {
    EBottleType bottleType = EBottleType::BottleDefault;
    std::string bottlePrefab;  // the skin's template name
    EBottleGroupType groupType = EBottleGroupType::Unknown;
    std::string uniqueTitle;   // title shown for a unique skin
    bool isInstagram = false;  // unlocked by visiting the maker's photo-sharing page
};

struct BottlesSettings {
    std::vector<BottleData> bottleList;
    std::vector<BottleData> premiumBottleList;

    const BottleData* GetBottleData(EBottleType type) const;
    EBottleGroupType GetBottleGroupType(EBottleType type) const;
    std::vector<BottleData> GetAllBottleForMoney() const;

    static BottlesSettings FromJson(const nlohmann::json& j, const std::string& file,
                                    std::vector<std::string>& errors);
};

}  // namespace bh
