/*
 * Keeps the list of unlocked leagues and which one is active, and stores both as a single JSON
 * record. Init must run first: it loads the record or creates league 1, which gives the other
 * methods the non-empty list and valid active id they rely on. Unlocking and switching change the
 * state in memory, save it at once and, in most cases, ask the UI to refresh. OpponentLevels
 * combines a league's stored start level with the authored league table.
 */
#include "game/state/LeagueManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/EventManager.h"
#include "game/meta/JsonFields.h"
#include "game/meta/RuleMath.h"
#include "game/state/Gamification.h"

namespace Tavrin {

namespace {

// Falls back to level 1 while no Gamification instance exists.
int CurrentStartLevel() {
    return Gamification::Instance != nullptr ? Gamification::Instance->playerStartLevel() : 1;
}

}  // namespace

// A record that parses is kept even if its active id matches no league; only that id is repaired.
// An unreadable record is set aside under another path before league 1 overwrites the key.
void LeagueManager::Init() {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (store.HasKey(prefsKey)) {
        if (FromJson(store.GetString(prefsKey))) {
            if (GetData(activeLeagueID) == nullptr) {
                engine::Log::Warning("LeagueManager: active league ", activeLeagueID,
                                     " has no record; switching to the newest");
                activeLeagueID = lastUnlockedID();
                Save();
            }
            return;
        }
        const std::filesystem::path kept = store.KeepAside(prefsKey);
        engine::Log::Warning("LeagueManager: stored ", prefsKey, " is malformed; kept it as ", kept.string(),
                             " and starting afresh");
    }
    activeLeagueID = 1;
    data.clear();
    Unlock(1, 1);
}

// Appends without looking for a duplicate, so callers check first: Init clears the list and
// UnlockNext looks the id up.
void LeagueManager::Unlock(int id, int difficultyLevel) {
    activeLeagueID = id;
    data.push_back(LeaguePlayerData{.id = id, .data = {difficultyLevel, CurrentStartLevel(), 0, 0}});
    Save();
    SendLeaguesRefresh();
}

void LeagueManager::UnlockNext() {
    // From active league 2 with leagues 1 to 4 unlocked, this only moves to 3; from 4 it creates
    // 5. At the largest int the sum stays put, so the existing record is found and nothing is
    // added.
    const int next = RuleMath::SaturatingAddInt(activeLeagueID, 1);
    if (GetData(next) == nullptr) {
        Unlock(next, RuleMath::SaturatingAddInt(CurrentStartLevel(), 1));  // stores the record itself
        return;
    }
    activeLeagueID = next;
    Save();
}

void LeagueManager::SwitchLeague(int id, bool sendEvent) {
    // An unknown id changes nothing, so the active id keeps pointing at a real record.
    if (GetData(id) == nullptr) return;
    activeLeagueID = id;
    Save();
    if (EventManager::Instance == nullptr) return;
    if (sendEvent)
        EventManager::Instance->SendAnalyticsEvent(AnalyticsType::UIActions, "SwitchLeague", "League", id);
    SendLeaguesRefresh();
}

void LeagueManager::SwitchToNewest() {
    // Cleared before the switch, because SwitchLeague saves the whole record, this flag included.
    shallSwitchToNewest = false;
    SwitchLeague(lastUnlockedID(), false);
}

// Sorts the list in place, so pointers from GetData may refer to another league afterwards. The
// list must not be empty.
int LeagueManager::lastUnlockedID() {
    std::sort(data.begin(), data.end(),
              [](const LeaguePlayerData& a, const LeaguePlayerData& b) { return a.id < b.id; });
    return data.back().id;
}

// Looks only at the last element and does not sort, so the answer holds while the list is in
// ascending id order.
bool LeagueManager::IsLastUnlocked(int id) const {
    return !data.empty() && data.back().id == id;
}

// The pointer leads into the vector: Unlock may reallocate it and lastUnlockedID may reorder it,
// so don't keep it across either.
LeaguePlayerData* LeagueManager::GetData(int id) {
    for (LeaguePlayerData& league : data) {
        if (league.id == id) return &league;
    }
    return nullptr;
}

const LeaguePlayerData* LeagueManager::GetData(int id) const {
    return const_cast<LeagueManager*>(this)->GetData(id);
}

// Dereferences unchecked; a record for the active id must exist.
LeaguePlayerData& LeagueManager::activeData() {
    return *GetData(activeLeagueID);
}

const LeaguePlayerData& LeagueManager::activeData() const {
    return *GetData(activeLeagueID);
}

// Ids past the end of the table reuse its last row: with 5 rows, league 12 reads index 4. Raising
// the id to at least 1 before the cast keeps a negative one from becoming a huge index.
std::vector<int> LeagueManager::OpponentLevels(int id) const {
    const LeaguePlayerData* league = GetData(id);
    const Gamification* game = Gamification::Instance;
    if (league == nullptr || game == nullptr) return {};
    const std::vector<LeagueData>& table = game->gameSettings().progression.leagues;
    if (table.empty()) return {};
    const LeagueData& settings =
        table[std::clamp<size_t>(static_cast<size_t>(std::max(id, 1)) - 1, 0, table.size() - 1)];
    const int start = league->playerStartLevel();
    std::vector<int> levels;
    // With start level 5, a weak range of 2, a stronger range of 3 and a top level of 7, this
    // yields 3 to 7.
    for (int level = std::max(1, start - settings.weakRange);
         level <= std::min(start + settings.strongerRange, game->maxCharacterLevel()); ++level) {
        levels.push_back(level);
    }
    return levels;
}

void LeagueManager::Save() const {
    engine::KeyValueStore::Current().SetString(prefsKey, ToJson());
}

std::string LeagueManager::ToJson() const {
    nlohmann::ordered_json leagues = nlohmann::ordered_json::array();
    for (const LeaguePlayerData& league : data) {
        nlohmann::ordered_json entry;
        entry["id"] = league.id;
        entry["data"] = league.data;
        entry["maxEarning"] = league.maxEarning;
        leagues.push_back(std::move(entry));
    }
    nlohmann::ordered_json record;
    record["activeLeagueID"] = activeLeagueID;
    record["data"] = std::move(leagues);
    record["shallSwitchToNewest"] = shallSwitchToNewest;
    return record.dump();
}

// Everything is read into locals and assigned only at the end, so a false return leaves the
// current state untouched. One bad entry rejects the whole record.
bool LeagueManager::FromJson(const std::string& text) {
    const std::optional<nlohmann::json> record = engine::JsonRecord::Parse(text);
    if (!record) return false;
    int active = 0;
    if (!JsonFields::ReadInt(*record, "activeLeagueID", active)) return false;
    const auto list = record->find("data");
    if (list == record->end() || !list->is_array() || list->empty()) return false;
    std::vector<LeaguePlayerData> loaded;
    for (const nlohmann::json& entry : *list) {
        LeaguePlayerData league;
        if (!JsonFields::ReadInt(entry, "id", league.id) ||
            !JsonFields::ReadLong(entry, "maxEarning", league.maxEarning)) {
            return false;
        }
        const auto values = entry.find("data");
        // The number of values must match the fixed array exactly; a shorter or longer list is
        // refused rather than padded or cut.
        if (values == entry.end() || !values->is_array() || values->size() != league.data.size())
            return false;
        for (size_t i = 0; i < league.data.size(); ++i) {
            const nlohmann::json& value = (*values)[i];
            if (!value.is_number_integer()) return false;
            const int64_t number = value.get<int64_t>();
            // Checked before narrowing, so 3000000000 is refused instead of turning into another
            // int.
            if (number < INT32_MIN || number > INT32_MAX) return false;
            league.data[i] = static_cast<int>(number);
        }
        loaded.push_back(league);
    }
    activeLeagueID = active;
    data = std::move(loaded);
    shallSwitchToNewest = false;
    return true;
}

void LeagueManager::SendLeaguesRefresh() const {
    if (EventManager::Instance != nullptr) EventManager::Instance->SendEvent(UIRefreshType::Leagues);
}

}  // namespace Tavrin
