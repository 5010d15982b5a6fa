// Fuzz target for the settings assets: the input is read as every settings asset, the sound
// bank's recipes, an animator and a tween description. Each read keeps its defaults where a field
// is bad and reports it; none may crash or raise.
#include <cstddef>
#include <cstdint>

#include "data/bottles_settings.h"
#include "data/config_assets.h"
#include "data/game_settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/json_text.h"
#include "platform/tween_component.h"
#include "world/WorldsSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bh::fuzz::Quiet();
    std::string error;
    auto json = bh::ParseJsonText(bh::fuzz::Text(data, size), error);
    if (!json) {
        return 0;
    }
    std::vector<std::string> errors;
    bh::GameSettings::FromJson(*json, "GameSettings.json", errors);
    bh::WorldsSettings::FromJson(*json, "WorldsSettings.json", errors);
    bh::BottlesSettings::FromJson(*json, "BottlesSettings.json", errors);
    bh::DailyTaskDatas::FromJson(*json, "DailyTaskDatas.json", errors);
    bh::WeeklyTaskDatas::FromJson(*json, "WeeklyTaskDatas.json", errors);
    bh::TaskChestsData::FromJson(*json, "TaskChests.json", errors);
    bh::ChallengesDataList::FromJson(*json, "NormalChallenges.json", errors);
    bh::BottleConfigList::FromJson(*json, "BottleConfigList.json", errors);
    bh::NotificationsSettings::FromJson(*json, "Notifications.json", errors);
    bh::RewardMultiplierSettings::FromJson(*json, "RewardMultiplierSettings.json", errors);
    bh::LevelsSettings::FromJson(*json, "LevelsSettings.json", errors);
    bh::LeaderboardSettings::FromJson(*json, "Leaderboard.json", errors);
    if (json->is_object()) {
        for (const auto& [name, recipe] : json->items()) {
            try {
                bh::SynthesizeSound(name, recipe, 8000, error, false);
            } catch (const nlohmann::json::type_error&) {
                // The sound bank's loader turns these into a logged error.
            }
        }
    }
    bh::AnimatorController::FromJson(*json, "fuzz", error);
    bh::TweenComponentDef tween;
    bh::TweenComponentDef::FromJson(*json, tween, error);
    return 0;
}
