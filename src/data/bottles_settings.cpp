/*
 * Reads the skin catalogue from JSON into two lists and answers look-ups by scanning them in asset
 * order. Reading reports problems through the caller's error list and still returns what could be
 * read.
 */
#include "data/bottles_settings.h"

#include "data/asset_reader.h"

namespace bh {

const BottleData* BottlesSettings::GetBottleData(EBottleType type) const {
    // Goes through pointers so that the lists aren't copied and the result can point into them; it
    // is good while the lists stay unchanged. A skin in both lists is answered from the regular
    // one.
    for (const auto* list : {&bottleList, &premiumBottleList}) {
        for (const auto& b : *list) {
            if (b.bottleType == type) {
                return &b;
            }
        }
    }
    return nullptr;
}

EBottleGroupType BottlesSettings::GetBottleGroupType(EBottleType type) const {
    for (const auto& b : bottleList) {
        if (b.bottleType == type) {
            return b.groupType;
        }
    }
    return EBottleGroupType::Unknown;
}

std::vector<BottleData> BottlesSettings::GetAllBottleForMoney() const {
    std::vector<BottleData> out;
    for (const auto& b : bottleList) {
        if (b.groupType == EBottleGroupType::ForCurrency) {
            // Copies the entry, so the result stays good after the catalogue changes.
            out.push_back(b);
        }
    }
    return out;
}

BottlesSettings BottlesSettings::FromJson(const nlohmann::json& j, const std::string& file,
                                          std::vector<std::string>& errors) {
    // Serves both lists. An entry with a bad field is still added, with that field at its default;
    // ReadList drops only elements that are no objects.
    auto readBottle = [](AssetReader& r, BottleData& b) {
        r.ReadEnum("bottleType", kBottleTypeNames, b.bottleType);
        r.Read("bottlePrefab", b.bottlePrefab);
        r.ReadEnum("groupType", kBottleGroupTypeNames, b.groupType);
        r.Read("uniqueTitle", b.uniqueTitle);
        r.Read("isInstagram", b.isInstagram);
    };
    BottlesSettings s;
    // The empty path marks the root, so errors read like "bottleList[2].groupType".
    AssetReader r(j, file, "", errors);
    r.ReadList("bottleList", s.bottleList, readBottle);
    r.ReadList("premiumBottleList", s.premiumBottleList, readBottle);
    return s;
}

}  // namespace bh
