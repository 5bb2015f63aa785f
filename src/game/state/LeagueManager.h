#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/meta/LeaguePlayerData.h"

namespace Tavrin {

/// The leagues of the DifficultMatch cohort: one record per unlocked league, stored as JSON under
/// "PlayerLeagueData". Any unlocked league can be replayed; the active one always has a record.
class LeagueManager {
  public:
    static constexpr const char* prefsKey = "PlayerLeagueData";

    int activeLeagueID = 1;
    std::vector<LeaguePlayerData> data;
    /// Written with the record but never read back: a won replay switches to the newest league only
    /// until the next restart.
    bool shallSwitchToNewest = false;

    /// Loads the stored record, or unlocks league 1 at difficulty 1; a malformed record is logged and
    /// replaced the same way.
    void Init();
    /// Makes id active with a new record opened at the current start level, saves, refreshes the list.
    void Unlock(int id, int difficultyLevel);
    /// Moves to the next league, unlocking it one level above the current start level when it is new.
    void UnlockNext();
    /// Makes an unlocked league active; an id without a record is ignored.
    void SwitchLeague(int id, bool sendEvent);
    void SwitchToNewest();

    /// Sorts data by id in place and returns the highest id.
    int lastUnlockedID();
    bool IsLastUnlocked(int id) const;
    LeaguePlayerData* GetData(int id);
    const LeaguePlayerData* GetData(int id) const;
    LeaguePlayerData& activeData();
    const LeaguePlayerData& activeData() const;

    int playerStartLevel() const { return activeData().playerStartLevel(); }
    int difficultyLevel() const { return activeData().difficultyLevel(); }
    int matchCount() const { return activeData().matchCount(); }
    void SetMatchCount(int value) { activeData().SetMatchCount(value); }
    int minRank() const { return activeData().minRank(); }
    void SetMinRank(int value) { activeData().SetMinRank(value); }
    int64_t maxEarning() const { return activeData().maxEarning; }
    void SetMaxEarning(int64_t value) { activeData().maxEarning = value; }

    /// Levels of the opponents the league list shows for a league: its start level minus the league's weak
    /// range to plus its stronger range, within the character levels; empty for a locked league.
    std::vector<int> OpponentLevels(int id) const;

    void Save() const;
    std::string ToJson() const;
    /// False when the text is not a league record with at least one league; the fields are then untouched.
    bool FromJson(const std::string& text);

  private:
    void SendLeaguesRefresh() const;
};

}  // namespace Tavrin
