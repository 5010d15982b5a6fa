// BottleSkins: the skin models of the bottle catalogue, made in code: every skin of the catalogue
// gets a template under its bottlePrefab name that builds a distinct model: a lathe-made shape,
// its colours and material, a cap, a label band, and the effects its group calls for.
//
// Looks by group:
//  - ForCurrency: plain bottles (shape, colour and material vary);
//  - ForAds: things that are not bottles (rocket, bowling pin, vase, bulb, ...);
//  - ForProgress: a sloshing liquid (Vfx::LiquidRotation) inside clear glass;
//  - FromQuest: a coloured trail; FromChest: sparkles, and one hourglass (Vfx::SandClock...);
//  - UniqueSkins: a gold trail and a turning halo, a crown shown while resting;
//  - Premium: particles while flying (PremiumBottle) and bubbles that follow (PremiumBubbles).
// Rules: registration is idempotent per name; meshes and shared materials are made once and
// shared by every copy of a skin. The model root carries Bottle and BottleBlackEffect.
#pragma once

#include <string>
#include <vector>

#include "data/bottle_types.h"

namespace bh {

class Container;
struct BottlesSettings;

struct BottleSkinLook {
    std::string name;  // the template name
    EBottleGroupType group = EBottleGroupType::Unknown;
    int shape = 0;  // index into the shape profiles of the group
    int segments = 24;
    float hue = 0;     // 0..1
    int material = 0;  // 0 glass, 1 glossy, 2 textured, 3 glowing
    std::string texture;
    bool hourglass = false;
};

// The look of every skin of the catalogue, in catalogue order.
std::vector<BottleSkinLook> BottleSkinLooks(const BottlesSettings& settings);

// Registers the template of every skin (and the premium bubbles) that the container lacks.
void RegisterBottleSkins(Container& container, const BottlesSettings& settings);

// The template name of the bubbles that follow a premium skin.
inline constexpr const char* kPremiumBubblesTemplate = "bottles/PremiumBubbles";

}  // namespace bh
