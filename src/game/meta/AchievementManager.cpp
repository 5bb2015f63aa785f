/*
 * Keeps the player's achievement progress in memory and in the key-value store. Init comes first
 * and fills the list, either from the stored JSON through FromJson or with new records through
 * CreateAll. Log then raises the counters and announces claimable achievements, while the query
 * methods scan the same list. Changes reach the store only through Save, so code that alters a
 * record through a returned pointer must call it afterwards.
 */
#include "game/meta/AchievementManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/EventManager.h"
#include "game/meta/JsonFields.h"
#include "game/meta/RuleMath.h"

namespace Tavrin {

void AchievementManager::Init() {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (!store.HasKey(prefsKey)) {
        CreateAll();
        return;
    }
    if (!FromJson(store.GetString(prefsKey))) {
        // The unreadable text has to be set aside before CreateAll, whose Save writes over the
        // same key.
        const std::filesystem::path kept = store.KeepAside(prefsKey);
        engine::Log::Warning("AchievementManager: stored ", prefsKey, " is malformed; kept it as ",
                             kept.string(), " and starting afresh");
        CreateAll();
    }
}

void AchievementManager::CreateAll() {
    achievements.clear();
    // Starts at 1 because None is not an achievement and gets no record.
    for (int type = 1; type <= kLastAchievementType; ++type) {
        achievements.push_back(Achievement{.type = static_cast<AchievementType>(type)});
    }
    Save();
}

void AchievementManager::Log(AchievementType type, int count, bool shallSave) {
    // A type without a record, such as None, changes no counter, though the save below still
    // happens if asked for.
    if (Achievement* achievement = Find(type)) {
        achievement->count = RuleMath::SaturatingAddInt(achievement->count, count);
        achievement->levelCount = RuleMath::SaturatingAddInt(achievement->levelCount, count);
        // Tested after the addition, so the log that reaches the target is itself announced.
        // Without an EventManager the progress still counts, unannounced.
        if (achievement->canClaim() && EventManager::Instance != nullptr) {
            EventManager::Instance->SendEvent(UIRefreshType::Achievements);
            EventManager::Instance->SendAnalyticsEvent(AnalyticsType::Achievement, "Completed",
                                                       AchievementTypeName(type), achievement->level);
        }
    }
    if (shallSave) Save();
}

void AchievementManager::Save() const {
    engine::KeyValueStore::Current().SetString(prefsKey, ToJson());
}

// The pointer leads into the achievements vector, so it must not be kept across CreateAll or a
// successful FromJson, which replace the contents.
Achievement* AchievementManager::Find(AchievementType type) {
    for (Achievement& achievement : achievements) {
        if (achievement.type == type) return &achievement;
    }
    return nullptr;
}

int AchievementManager::claimableCount() const {
    int claimable = 0;
    for (const Achievement& achievement : achievements) {
        if (achievement.canClaim()) ++claimable;
    }
    return claimable;
}

Achievement* AchievementManager::GetSingleCompleted() {
    for (Achievement& achievement : achievements) {
        if (achievement.canClaim()) return &achievement;
    }
    return nullptr;
}

std::string AchievementManager::ToJson() const {
    // The ordered JSON type writes members in the order they are added here, which keeps the
    // stored text in a fixed layout.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Achievement& achievement : achievements) {
        list.push_back({{"type", static_cast<int>(achievement.type)},
                        {"level", achievement.level},
                        {"count", achievement.count},
                        {"levelCount", achievement.levelCount}});
    }
    nlohmann::ordered_json record;
    record["achievements"] = std::move(list);
    return record.dump();
}

bool AchievementManager::FromJson(const std::string& text) {
    const std::optional<nlohmann::json> record = engine::JsonRecord::Parse(text);
    if (!record || !record->is_object()) return false;
    const auto list = record->find("achievements");
    if (list == record->end() || !list->is_array()) return false;
    // Entries gather in a separate list that replaces achievements only after the last one has
    // passed, so one bad entry rejects the whole text without leaving a half-loaded set.
    std::vector<Achievement> loaded;
    for (const nlohmann::json& entry : *list) {
        Achievement achievement;
        int type = 0;
        if (!JsonFields::ReadInt(entry, "type", type) ||
            !JsonFields::ReadInt(entry, "level", achievement.level) ||
            !JsonFields::ReadInt(entry, "count", achievement.count) ||
            !JsonFields::ReadInt(entry, "levelCount", achievement.levelCount)) {
            return false;
        }
        // A level below 1 or a type outside the enumeration has no target or award
        // to work with.
        if (type < 1 || type > kLastAchievementType || achievement.level < 1) return false;
        achievement.type = static_cast<AchievementType>(type);
        loaded.push_back(achievement);
    }
    achievements = std::move(loaded);
    return true;
}

}  // namespace Tavrin
