// The game's feature switches and the outside-world unlock level, filled in the settings asset
// "settings/GameSettings", and the fixed game constants.
//
// Rules: every switch is on and outsideUnlockLevel is 15 unless the asset says otherwise; a
// missing or malformed asset keeps those defaults (with logged errors). Instance is the scene's
// settings, set once when they are created and never cleared.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh {

class Resources;

struct GameSettings {
    bool reviveEnabled = true;
    bool levelOverRewardEnabled = true;
    bool bannerEnabled = true;
    bool interstitialEnabled = true;
    bool rewardedEnabled = true;
    bool vipReminderEnabled = true;
    bool noAdsEnabled = true;
    bool vipModeEnabled = true;
    int outsideUnlockLevel = 15;

    bool ReviveEnabled() const { return reviveEnabled; }
    bool LevelOverRewardEnabled() const { return levelOverRewardEnabled; }
    bool BannerEnabled() const { return bannerEnabled; }
    bool InterstitialEnabled() const { return interstitialEnabled; }
    bool RewardedEnabled() const { return rewardedEnabled; }
    bool VipReminderEnabled() const { return vipReminderEnabled; }
    bool NoAdsEnabled() const { return noAdsEnabled; }
    bool VipModeEnabled() const { return vipModeEnabled; }
    int OutsideUnlockLevel() const { return outsideUnlockLevel; }

    // Logs the change and sets vipReminderEnabled (not vipModeEnabled).
    void SetVipModeEnabled(bool isResult);

    static GameSettings FromJson(const nlohmann::json& json, const std::string& file,
                                 std::vector<std::string>& errors);
    static GameSettings Load(const Resources& resources);

    static const GameSettings* Instance() { return instance_; }
    static void SetInstance(const GameSettings* settings) { instance_ = settings; }

  private:
    static const GameSettings* instance_;
};

// Fixed game constants.
struct Constants_Morrowfen {
    static constexpr int SHP_ADS_COUNT_FOR_UNLOCK = 4;
    static constexpr int SHP_MONEY_FOR_RANDOM_UNLOCK = 1000;
    static constexpr int VIP_LEVEL_UP_REWARD_COEF = 3;
    static constexpr float SCREEN_ASPECT_RATIO_LIMIT = 1.88f;
    static constexpr const char* INSTAGRAM_URL = "https://www.instagram.com/";
};

}  // namespace bh
