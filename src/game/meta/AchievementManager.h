#pragma once

#include <string>
#include <vector>

#include "game/meta/Achievement.h"

namespace Tavrin {

/// The achievement records, one per type in type order, stored as JSON under "AchivementData".
class AchievementManager {
  public:
    static constexpr const char* prefsKey = "AchivementData";

    std::vector<Achievement> achievements;

    /// Loads the stored record; a missing, unreadable or malformed one is replaced by a fresh set.
    void Init();
    /// One level-1 achievement per type, then save.
    void CreateAll();
    /// Adds count to the type's totals; a claimable result is announced on every log.
    void Log(AchievementType type, int count, bool shallSave);
    void Save() const;

    Achievement* Find(AchievementType type);
    int claimableCount() const;
    bool hasClaimable() const { return claimableCount() > 0; }
    /// The first claimable achievement in list order, or nullptr.
    Achievement* GetSingleCompleted();

    /// The stored form: {"achievements":[{"type":..,"level":..,"count":..,"levelCount":..},..]}.
    std::string ToJson() const;
    /// False when the text is not such a record; achievements is then untouched.
    bool FromJson(const std::string& text);
};

}  // namespace Tavrin
