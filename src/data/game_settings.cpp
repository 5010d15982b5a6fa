/*
 * Builds the settings by laying the values of a JSON asset over the defaults of the struct. Load
 * fetches the asset and passes it to FromJson; both add to one error list, which Load logs at the
 * end.
 */
#include "data/game_settings.h"

#include "data/asset_reader.h"
#include "platform/log.h"

namespace bh {

// Null until SetInstance is called. The pointer does not own the settings, so they must outlive
// its users.
const GameSettings* GameSettings::instance_ = nullptr;

void GameSettings::SetVipModeEnabled(bool isResult) {
    Log::Info("VIP :: GameData.Instance.SetVipModeEnabled :: {}", isResult ? "True" : "False");
    vipReminderEnabled = isResult;
}

GameSettings GameSettings::FromJson(const nlohmann::json& json, const std::string& file,
                                    std::vector<std::string>& errors) {
    GameSettings s;
    AssetReader r(json, file, "", errors);
    r.Read("reviveEnabled", s.reviveEnabled);
    r.Read("levelOverRewardEnabled", s.levelOverRewardEnabled);
    r.Read("bannerEnabled", s.bannerEnabled);
    r.Read("interstitialEnabled", s.interstitialEnabled);
    r.Read("rewardedEnabled", s.rewardedEnabled);
    r.Read("vipReminderEnabled", s.vipReminderEnabled);
    r.Read("noAdsEnabled", s.noAdsEnabled);
    r.Read("vipModeEnabled", s.vipModeEnabled);
    r.Read("outsideUnlockLevel", s.outsideUnlockLevel);
    return s;
}

GameSettings GameSettings::Load(const Resources& resources) {
    std::vector<std::string> errors;
    GameSettings s;
    // Without a parsed asset FromJson is skipped and s keeps its defaults; the errors are logged
    // either way.
    if (auto json = AssetReader::LoadAsset(resources, "settings/GameSettings", errors)) {
        s = FromJson(*json, "settings/GameSettings.json", errors);
    }
    LogAssetErrors(errors);
    return s;
}

}  // namespace bh
