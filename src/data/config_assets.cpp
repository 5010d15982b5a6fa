/*
 * Turns parsed JSON into the typed config structs and answers a few small lookups on the results.
 * Each FromJson starts from a default-constructed struct, fills it through an AssetReader and
 * returns it even when fields were bad, so the shared errors vector is the only sign that
 * something went wrong. Lists are filled by callbacks that read one element each, and these nest
 * where the asset nests. LoadConfigAsset supplies the file name used in the messages and logs the
 * collected errors afterwards. The nickname pool is the exception: it is checked by hand, because
 * its entries are plain strings that must also be distinct.
 */
#include "data/config_assets.h"

#include <algorithm>

namespace bh {

namespace {

// A template because the daily and weekly tasks are separate types with the same four field names.
// A field renamed in one of them no longer compiles here, so the two must change together.
template <class T>
void ReadTask(AssetReader& r, T& t) {
    r.Read("taskDescription", t.taskDescription);
    r.Read("taskType", t.taskType);
    r.Read("count", t.count);
    r.Read("value", t.value);
}

// Serves both the daily and the weekly list, so a field added here is read for both bars.
void ReadChest(AssetReader& r, DailyChestData& c) {
    r.Read("chestId", c.chestId);
    r.Read("reward", c.reward);
    r.Read("unlockValue", c.unlockValue);
}

void ReadChallenge(AssetReader& r, ChallengeData& c) {
    r.Read("hard", c.hard);
    r.Read("challengeId", c.challengeId);
    r.Read("unlockLevel", c.unlockLevel);
    r.Read("completeHardLevelToUnlock", c.completeHardLevelToUnlock);
    r.ReadEnum("type", kChallengeTypeNames, c.type);
    r.Read("roomPrefab", c.roomPrefab);
    r.Read("levelTime", c.levelTime);
    r.Read("levelJumps", c.levelJumps);
}

}  // namespace

// dailyTasksCount is a field of its own and is not derived from or compared with the length of
// datas.
DailyTaskDatas DailyTaskDatas::FromJson(const nlohmann::json& j, const std::string& file,
                                        std::vector<std::string>& errors) {
    DailyTaskDatas d;
    AssetReader r(j, file, "", errors);
    r.Read("dailyTasksCount", d.dailyTasksCount);
    r.ReadList("datas", d.datas, ReadTask<DailyTaskData>);
    return d;
}

WeeklyTaskDatas WeeklyTaskDatas::FromJson(const nlohmann::json& j, const std::string& file,
                                          std::vector<std::string>& errors) {
    WeeklyTaskDatas d;
    AssetReader r(j, file, "", errors);
    r.Read("weeklyTasksCount", d.weeklyTasksCount);
    r.ReadList("datas", d.datas, ReadTask<WeeklyTaskData>);
    return d;
}

TaskChestsData TaskChestsData::FromJson(const nlohmann::json& j, const std::string& file,
                                        std::vector<std::string>& errors) {
    TaskChestsData d;
    AssetReader r(j, file, "", errors);
    r.ReadList("dailyChests", d.dailyChests, ReadChest);
    r.ReadList("weeklyChests", d.weeklyChests, ReadChest);
    return d;
}

ChallengesDataList ChallengesDataList::FromJson(const nlohmann::json& j, const std::string& file,
                                                std::vector<std::string>& errors) {
    ChallengesDataList d;
    AssetReader r(j, file, "", errors);
    // Two levels of lists: the outer callback fills one chapter, and ReadChallenge fills each
    // challenge inside it. Chapter fields must be read through cr, since r stands at the top of
    // the asset.
    r.ReadList("challengeChapterDatas", d.challengeChapterDatas,
               [](AssetReader& cr, ChallengeChapterData& c) {
                   cr.ReadList("challenges", c.challenges, ReadChallenge);
                   cr.ReadEnum("skinReward", kBottleTypeNames, c.skinReward);
                   cr.Read("hardChapter", c.hardChapter);
                   cr.Read("chapterId", c.chapterId);
               });
    r.Read("challengesReward", d.challengesReward);
    return d;
}

// The pointer leads into configs, so it is valid only while this list lives and configs is not
// changed. FromJson does not report a mode listed twice; the later entry is simply never returned.
const BottleConfig* BottleConfigList::ForMode(GameMode mode) const {
    for (const auto& c : configs) {
        if (c.gameMode == mode) {
            return &c;
        }
    }
    return nullptr;
}

BottleConfigList BottleConfigList::FromJson(const nlohmann::json& j, const std::string& file,
                                            std::vector<std::string>& errors) {
    BottleConfigList d;
    AssetReader r(j, file, "", errors);
    r.ReadList("configs", d.configs, [](AssetReader& cr, BottleConfig& c) {
        cr.ReadEnum("gameMode", kGameModeNames, c.gameMode);
        cr.Read("firstKickPower", c.firstKickPower);
        cr.Read("secondKickPower", c.secondKickPower);
        cr.Read("firstKickVector", c.firstKickVector);
        cr.Read("secondKickVector", c.secondKickVector);
        cr.Read("gravity", c.gravity);
    });
    return d;
}

// The match is exact and case-sensitive, and the first entry of a repeated kind wins. The result
// points into kinds and must not outlive it.
const NotificationListData* NotificationsSettings::Find(const std::string& kind) const {
    for (const auto& [name, list] : kinds) {
        if (name == kind) {
            return &list;
        }
    }
    return nullptr;
}

NotificationsSettings NotificationsSettings::FromJson(const nlohmann::json& j,
                                                      const std::string& file,
                                                      std::vector<std::string>& errors) {
    NotificationsSettings d;
    AssetReader r(j, file, "", errors);
    using Kind = std::pair<std::string, NotificationListData>;
    // Each JSON element is one flat object: its "kind" becomes the pair's first, while
    // "addedVersion" and "datas" beside it fill the second.
    r.ReadList("kinds", d.kinds, [](AssetReader& kr, Kind& k) {
        kr.Read("kind", k.first);
        kr.Read("addedVersion", k.second.addedVersion);
        kr.ReadList("datas", k.second.datas, [](AssetReader& nr, NotificationData& n) {
            nr.Read("Title", n.Title);
            nr.Read("Text", n.Text);
            nr.Read("SmallIcon", n.SmallIcon);
            nr.Read("LargeIcon", n.LargeIcon);
        });
    });
    return d;
}

LeaderboardSettings LeaderboardSettings::FromJson(const nlohmann::json& j, const std::string& file,
                                                  std::vector<std::string>& errors) {
    LeaderboardSettings d;
    const char* field = "playerNicknames";
    // This must come before j[field]: indexing a const JSON object with an absent key is undefined
    // behaviour. Returning here leaves the pool empty and reports one error, without the count
    // error below.
    if (!j.is_object() || !j.contains(field)) {
        errors.push_back(file + ": field '" + field + "' is missing");
        return d;
    }
    const nlohmann::json& list = j[field];
    if (!list.is_array()) {
        errors.push_back(file + ": field '" + field + "' must be a list of names");
        return d;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = file + ": field '" + field + "[" + std::to_string(i) + "]' ";
        // The type test must stay first, because get<std::string>() throws on a value that is not
        // a string.
        if (!list[i].is_string() || list[i].get<std::string>().empty()) {
            errors.push_back(at + "must be a non-empty name");
            continue;
        }
        const std::string name = list[i].get<std::string>();
        // Compares with the names accepted so far, so the first occurrence stays and later ones
        // are reported. The comparison is exact: names differing only in case count as distinct.
        if (std::find(d.playerNicknames.begin(), d.playerNicknames.end(), name) !=
            d.playerNicknames.end()) {
            errors.push_back(at + "repeats the name '" + name + "'");
            continue;
        }
        d.playerNicknames.push_back(name);
    }
    // Counts accepted names, not list entries. With 11 entries of which one is empty and one a
    // repeat, 9 remain, giving three errors in all; the short pool is still returned.
    if (d.playerNicknames.size() < kMinNicknames) {
        errors.push_back(file + ": field '" + field + "' holds " +
                         std::to_string(d.playerNicknames.size()) + " names; the board needs " +
                         std::to_string(kMinNicknames));
    }
    return d;
}

RewardMultiplierSettings RewardMultiplierSettings::FromJson(const nlohmann::json& j,
                                                            const std::string& file,
                                                            std::vector<std::string>& errors) {
    RewardMultiplierSettings d;
    AssetReader r(j, file, "", errors);
    r.ReadList("rewardMultiplierData", d.rewardMultiplierData,
               [](AssetReader& mr, RewardMultiplierData& m) {
                   mr.ReadEnum("rewardType", kRewardMultiplierTypeNames, m.rewardType);
                   mr.Read("btnLabel", m.btnLabel);
                   mr.Read("btnColor", m.btnColor);
                   mr.Read("btnBackColor", m.btnBackColor);
               });
    return d;
}

// A reward of 50 with X3 gives 150. There is no default label, so a value outside the enum leaves
// the switch and reaches the final return.
int RewardMultilpier::GetMultipliedReward(RewardMultiplierType type, int reward) {
    switch (type) {
        case RewardMultiplierType::X2:
            return reward * 2;
        case RewardMultiplierType::X3:
            return reward * 3;
        case RewardMultiplierType::X5:
            return reward * 5;
    }
    return reward;
}

LevelsSettings LevelsSettings::FromJson(const nlohmann::json& j, const std::string& file,
                                        std::vector<std::string>& errors) {
    LevelsSettings d;
    AssetReader r(j, file, "", errors);
    // The nested object gets its own reader, with its field name as the path, so that errors
    // inside it can be told from top-level ones. When it is absent, the five reward values stay
    // zero, one error is added and the lists below are still read.
    if (j.is_object() && j.contains("challengeRewardData")) {
        AssetReader cr(j["challengeRewardData"], file, "challengeRewardData", errors);
        auto& c = d.challengeRewardData;
        cr.Read("normalChallengeReward", c.normalChallengeReward);
        cr.Read("hardChallengeReward", c.hardChallengeReward);
        cr.Read("secondTimeRewardCoef", c.secondTimeRewardCoef);
        cr.Read("secondTimeBetterRewardCoef", c.secondTimeBetterRewardCoef);
        cr.Read("chapterRewardCoef", c.chapterRewardCoef);
    } else {
        errors.push_back(file + ": field 'challengeRewardData' is missing");
    }
    r.ReadList("bossLevels", d.bossLevels, [](AssetReader& br, BossLevelData& b) {
        br.Read("roomPrefab", b.roomPrefab);
        br.ReadEnum("bossLevelType", kBossLevelTypeNames, b.bossLevelType);
        br.Read("levelTime", b.levelTime);
        br.Read("levelJumps", b.levelJumps);
    });
    r.ReadList("towerJumpLevels", d.towerJumpLevels, [](AssetReader& tr, TowerJumpData& t) {
        tr.Read("roomPrefab", t.roomPrefab);
        tr.Read("levelId", t.levelId);
    });
    // Each entry is an object with a "gameMode" field, not a bare mode name.
    r.ReadList("gameModes", d.gameModes, [](AssetReader& gr, GameModeData& g) {
        gr.ReadEnum("gameMode", kGameModeNames, g.gameMode);
    });
    return d;
}

}  // namespace bh
