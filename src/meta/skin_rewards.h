// The skin a reward gives when its own bottle is not to be had: one of the locked skins sold for
// gems (never the two starting bottles), picked at random; null when every one is unlocked or a
// service is missing.
#pragma once

namespace bh {

struct BottleData;
struct BottlesSettings;
class IGameDataService;
class Random;

const BottleData* PickLockedGemSkin(const BottlesSettings* settings, IGameDataService* data,
                                    Random* random);

}  // namespace bh
