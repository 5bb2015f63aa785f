/*
 * Turns the authored JSON files into settings records and refuses a file at its first fault with a
 * SettingsError. ParseFile makes the JSON tree; the Read functions then walk it through
 * SettingsField, giving each number a range, and rules that span several fields run once those
 * fields are filled. The Load functions join the two steps for a path, while ReadGameSettings and
 * ReadGamificationSettings also take a tree that is already parsed. The records hold copies, so
 * the tree may go once a Read function returns.
 */
#include "game/state/SettingsLoader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/UrlOpener.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsField.h"

namespace Tavrin {

namespace {

// Position is meaning in these name tables: Enum casts the index of the matching text to the
// enumerator, so the order must follow the enum's values. In behaviourNames "Chaser" is entry 3
// and becomes the EnemyBehaviour of value 3.
constexpr std::array<const char*, 2> collectibleTypeNames{"", "Chicken"};
constexpr std::array<const char*, 5> behaviourNames{"None", "PassBy", "DirectApproach", "Chaser", "Runaway"};
constexpr std::array<const char*, 8> achievementTypeNames{
    "",      "Collection", "Eliminate",      "MatchUpgrade",
    "Bonus", "MatchCount", "CompleteLeague", "UpgradeCharacter"};
constexpr std::array<const char*, 10> dailyRewardTypeNames{"",
                                                           "CharacterCard",
                                                           "GoldChest",
                                                           "GemChest",
                                                           "MatchGemEarnings",
                                                           "MergeGemEarnings",
                                                           "BonusDuration",
                                                           "SpeedBoostDuration",
                                                           "ShieldDuration",
                                                           "SpecialEnvironment"};
constexpr std::array<const char*, 8> dailyRewardCurrencyNames{
    "None", "PlayerStartLevel", "MaxCardLevel", "GemPerKill", "Match", "MaxMatchEarning", "Merge", "AllDay"};
constexpr std::array<const char*, 2> cohortNames{"Default", "DifficultMatch"};

// Ranges wide enough for any balance we would try, narrow enough that no value can make a match run for ever,
// fill memory, overflow the pay-out arithmetic or turn a reward into a loss.
constexpr int kMaxCount = 100;          // participants, enemies at once, pieces, slots, level ranges
// Fits a 32-bit int, and so does the sum of two such amounts (2000000000), but not a product with
// the largest multiplier: 1000000000 * 1000 needs 64 bits.
constexpr int kMaxAmount = 1000000000;  // prices, points, gem earnings
constexpr int kMaxMultiplier = 1000;    // medal and gem multipliers
constexpr float kMaxRadius = 200.f;     // arena and spawn distances (the field fills the disc)
constexpr float kMaxDistance = 1000.f;  // chase and removal distances
constexpr float kMaxDuration = 3600.f;  // seconds of any phase of a match
constexpr float kMaxSpeed = 100.f;      // units a second
constexpr float kMaxFactor = 100.f;     // scales and rates
constexpr size_t kMaxLevels = 100;
constexpr size_t kMaxLeagues = 1000;
constexpr size_t kMaxCalendarDays = 366;
constexpr size_t kMaxListLength = 100;  // collectible kinds, behaviours, achievements, icons
constexpr size_t kMaxHints = 1000;
constexpr size_t kMaxNicknamesLength = 65536;

// Reads one entry of progression.data; its place in the array, not a field, gives the level, so
// entry 0 is level 1.
ProgressionData ReadLevel(const SettingsField& f) {
    ProgressionData level;
    level.modelTemplate = f["modelTemplate"].String();
    // The display name is the template name after its three-character prefix.
    if (level.modelTemplate.size() <= 3)
        f["modelTemplate"].Fail("expected a prefix of three characters and a name");
    level.sprite = f["sprite"].String();
    level.targetPoint = f["targetPoint"].Int(1, kMaxAmount);
    level.targetXP = f["targetXP"].Int(0, kMaxAmount);
    level.pieceCount = f["pieceCount"].Int(0, kMaxCount);
    level.characterBoxScale = f["characterBoxScale"].Float(0.f, kMaxFactor);
    level.characterBoxPos = f["characterBoxPos"].Vec3(-kMaxFactor, kMaxFactor);
    return level;
}

// Checks each value of a league on its own; CheckMatchRules later compares the radius and the
// duration with settings that are not read yet at this point.
LeagueData ReadLeague(const SettingsField& f) {
    LeagueData league;
    league.areaStartRadius = f["areaStartRadius"].Float(0.f, kMaxRadius);
    league.matchDuration = f["matchDuration"].Float(0.f, kMaxDuration);
    league.difficulty = f["difficulty"].Float(0.f, 1.f);
    league.weakRange = f["weakRange"].Int(0, kMaxCount);
    league.strongerRange = f["strongerRange"].Int(0, kMaxCount);
    league.difficultMatchCount = f["difficultMatchCount"].Int(0, kMaxAmount);
    return league;
}

// The four arrays need at least one entry each and keep the order of the file, which matters for
// data and leagues: both are looked up by position.
Progression ReadProgression(const SettingsField& f) {
    Progression progression;
    progression.characterPiecePoint = f["characterPiecePoint"].Int(0, kMaxAmount);
    for (const SettingsField& item : f["data"].Elements(1, kMaxLevels))
        progression.data.push_back(ReadLevel(item));
    for (const SettingsField& item : f["collectibleSet"].Elements(1, kMaxListLength)) {
        progression.collectibleSet.push_back(
            {.type = item["type"].Enum<CollectibleType>(collectibleTypeNames),
             .modelTemplate = item["modelTemplate"].String(),
             .point = item["point"].Int(0, kMaxAmount)});
    }
    for (const SettingsField& item : f["behaviourDistribution"].Elements(1, kMaxListLength)) {
        progression.behaviourDistribution.push_back(
            {.behaviour = item["behaviour"].Enum<EnemyBehaviour>(behaviourNames),
             .weight = item["weight"].Float(0.f, kMaxFactor)});
    }
    for (const SettingsField& item : f["leagues"].Elements(1, kMaxLeagues))
        progression.leagues.push_back(ReadLeague(item));
    return progression;
}

EconomySettings ReadEconomy(const SettingsField& f) {
    EconomySettings economy;
    economy.baseCost = f["baseCost"].Int(1, kMaxAmount);
    economy.incFactor = f["incFactor"].Float(0.f, 10.f);
    economy.constantPriceStartLevel = f["constantPriceStartLevel"].Int(1, static_cast<int>(kMaxLevels));
    economy.constantEarningRatioRange = f["constantEarningRatioRange"].FloatArray<2>(0.f, 1.f);
    economy.constantEarningRatioDecrement = f["constantEarningRatioDecrement"].Float(0.f, 1.f);
    economy.maxEliminateGemEarning = f["maxEliminateGemEarning"].Int(0, kMaxAmount);
    economy.prevLeagueMaxEliminateGemEarning = f["prevLeagueMaxEliminateGemEarning"].Int(0, kMaxAmount);
    economy.environmentBasePrice = f["environmentBasePrice"].Int(0, kMaxAmount);
    economy.freeCardCount = f["freeCardCount"].Int(0, kMaxAmount);
    return economy;
}

// Unlike the progression lists, these three may be empty, but their keys must still be present: an
// absent one fails as missing.
GameMetadata ReadMetadata(const SettingsField& f) {
    GameMetadata metadata;
    for (const SettingsField& item : f["achievementsMeta"].Elements(0, kMaxListLength)) {
        metadata.achievementsMeta.push_back({.type = item["type"].Enum<AchievementType>(achievementTypeNames),
                                             .title = item["title"].String(),
                                             .icon = item["icon"].String(),
                                             .earning = item["earning"].String()});
    }
    for (const SettingsField& item : f["rewards"].Elements(0, kMaxCalendarDays)) {
        DailyReward reward;
        reward.type = item["type"].Enum<DailyRewardType>(dailyRewardTypeNames);
        reward.currency = item["currency"].Enum<DailyRewardCurrency>(dailyRewardCurrencyNames);
        reward.rate = item["rate"].Float(0.f, kMaxMultiplier);
        reward.count = item["count"].Int(0, kMaxAmount);
        metadata.rewards.push_back(reward);
    }
    for (const SettingsField& item : f["dailyRewardSprites"].Elements(0, kMaxListLength)) {
        metadata.dailyRewardSprites.push_back(
            {.type = item["type"].Enum<DailyRewardType>(dailyRewardTypeNames),
             .icon = item["icon"].String()});
    }
    return metadata;
}

// Rules that divide by these values, or index three-entry tables with them, need them in range.
void CheckMatchRules(const GameSettings& s, const SettingsField& root) {
    // Comes before the loop, which hands both limits to GetParticipantCount. Equal limits pass; a
    // minimum of 10 with a maximum of 8 does not.
    if (s.maxParticipantCount < s.minParticipantCount) {
        root["maxParticipantCount"].Fail("expected at least minParticipantCount");
    }
    // The numbers come from the filled record; this field serves only to name the entry at fault,
    // such as progression.leagues[4].areaStartRadius.
    const SettingsField leagues = root["progression"]["leagues"];
    for (size_t i = 0; i < s.progression.leagues.size(); ++i) {
        const LeagueData& league = s.progression.leagues[i];
        // Equality is refused too, since it makes the difference of the two radii 0; the same
        // holds for the duration and the spawn start below.
        if (league.areaStartRadius <= s.areaMinRadius) {
            leagues.At(i)["areaStartRadius"].Fail("expected more than areaMinRadius");
        }
        if (league.matchDuration <= s.spawnStartTime) {
            leagues.At(i)["matchDuration"].Fail("expected more than spawnStartTime");
        }
        const int participants = Gamification::GetParticipantCount(
            league.areaStartRadius, s.minParticipantCount, s.maxParticipantCount);
        // At least one participant must remain after the fakes: 5 participants with 5 fakes fail,
        // with 4 they pass. The radius is named as the field because the count is derived from it.
        if (participants <= Gamification::FakeEnemyCount(s.fakeEnemyRate, participants)) {
            leagues.At(i)["areaStartRadius"].Fail("leaves no participant that is not fake");
        }
    }
}

// Follows the parse to name the field where it stops: the library's own message has no place in it.
class FieldTracker : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Stays empty until parse_error fills it, and also when the bad number is the whole document.
    std::string failedPath;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    // The parser reports a key before its value, so the innermost open level is an object and its
    // last key names the value being read.
    bool key(string_t& name) override {
        open_.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    // Joins the open levels from the outside in. For a bad targetPoint in the second entry of data
    // the levels are key "progression", key "data", index 1 and key "targetPoint", which gives
    // "progression.data[1].targetPoint". Returning false ends the parse.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        for (const Level& level : open_) {
            if (level.isArray)
                failedPath += "[" + std::to_string(level.index) + "]";
            else
                failedPath += (failedPath.empty() ? "" : ".") + level.key;
        }
        return false;
    }

  private:
    struct Level {
        bool isArray = false;
        size_t index = 0;
        std::string key;
    };
    // Called once a value is complete. In an array the index then points at the next element, so a
    // failure inside element 1 finds index 1, because only element 0 has been counted; in an
    // object the key already names the place.
    bool Value() {
        if (!open_.empty() && open_.back().isArray) ++open_.back().index;
        return true;
    }
    bool Open(bool isArray) {
        open_.push_back({.isArray = isArray, .index = 0, .key = {}});
        return true;
    }
    // Pops before counting, so that the closed container counts as one value of its parent rather
    // than of itself. Closing the root leaves no level, which Value allows for.
    bool Close() {
        open_.pop_back();
        return Value();
    }
    std::vector<Level> open_;
};

// Far above any authored file, so that a runaway file is refused before it is read.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

}  // namespace

// Reads the whole file into memory and parses it. Size, open, syntax and number-range failures
// come out as SettingsError with the bare file name in front.
nlohmann::json SettingsLoader::ParseFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::error_code noSize;
    // With the error code a missing file does not throw here. It passes the size check, because
    // noSize is tested first, and is reported by the failed open below; file_size returns the
    // largest uintmax_t on failure, which would otherwise look like a huge file.
    const std::uintmax_t bytes = std::filesystem::file_size(file, noSize);
    if (!noSize && bytes > kMaxFileBytes)
        throw SettingsError(name + ": " + std::to_string(bytes) + " bytes, more than the " +
                            std::to_string(kMaxFileBytes) + " an authored file may hold");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SettingsError(name + ": cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        throw SettingsError(name + ": not valid JSON: " + error.what());
    } catch (const nlohmann::json::out_of_range&) {
        // A number too big for a double ("1e999").
        FieldTracker tracker;
        // The second parse repeats the failure just to learn its place, so its false result
        // carries nothing new. The path is ready in the tracker afterwards.
        nlohmann::json::sax_parse(text.str(), &tracker);
        throw SettingsError(name + ": " + tracker.failedPath + ": number out of range");
    }
}

std::string SettingsLoader::GameSettingsFileName(int index) {
    return "game_settings_" + std::to_string(index) + ".json";
}

// Fills the record from a parsed tree; file appears only in messages. The order of the reads
// decides which of several faults is reported, and an exception leaves the caller without a
// half-filled record.
GameSettings SettingsLoader::ReadGameSettings(const std::string& file, const nlohmann::json& root) {
    const SettingsField f(file, root);
    GameSettings s;
    s.progression = ReadProgression(f["progression"]);
    s.economy = ReadEconomy(f["economy"]);
    s.metadata = ReadMetadata(f["metadata"]);
    s.areaMaxStartRadius = f["areaMaxStartRadius"].Float(0.f, kMaxRadius);
    s.areaMinStartRadius = f["areaMinStartRadius"].Float(0.f, kMaxRadius);
    s.areaMinRadius = f["areaMinRadius"].Float(0.f, kMaxRadius);
    s.spawnMinRadius = f["spawnMinRadius"].Float(0.f, kMaxRadius);
    s.battleRoyaleVisibilityRadius = f["battleRoyaleVisibilityRadius"].Float(0.f, kMaxRadius);
    s.deathMatchRadius = f["deathMatchRadius"].Float(0.f, kMaxRadius);
    // Read as a whole number, unlike the other durations: 1 to 3600 seconds, so 0 and 2.5 are
    // refused.
    s.deathMatchDuration = f["deathMatchDuration"].Int(1, static_cast<int>(kMaxDuration));
    s.collectibleFillRate = f["collectibleFillRate"].Float(0.f, 1.f);
    s.spawnStartTime = f["spawnStartTime"].Float(0.f, kMaxDuration);
    s.fakeEnemyRate = f["fakeEnemyRate"].Float(0.f, 1.f);
    s.minParticipantCount = f["minParticipantCount"].Int(1, kMaxCount);
    s.maxParticipantCount = f["maxParticipantCount"].Int(1, kMaxCount);
    s.characterVelocity = f["characterVelocity"].Float(0.f, kMaxSpeed);
    s.characterRotationSpeed = f["characterRotationSpeed"].Float(0.f, 1.f);
    s.collectibleVelocityMultiplier = f["collectibleVelocityMultiplier"].Float(0.f, 10.f);
    s.spawnRange = f["spawnRange"].Float(0.f, kMaxRadius);
    s.enemyRemoveRangeMultiplier = f["enemyRemoveRangeMultiplier"].Float(0.f, kMaxFactor);
    s.enemyInitialChaseDuration = f["enemyInitialChaseDuration"].Float(0.f, kMaxDuration);
    s.enemyStopChaseRange = f["enemyStopChaseRange"].Float(0.f, kMaxDistance);
    s.maxConcurrentEnemies = f["maxConcurrentEnemies"].Int(1, kMaxCount);
    s.enemyRemoveCheckRadius = f["enemyRemoveCheckRadius"].Float(0.f, kMaxDistance);
    s.chaseVelocityDecrement = f["chaseVelocityDecrement"].Float(0.f, 1.f);
    s.speedBoost = f["speedBoost"].Float(0.f, 10.f);
    // Float includes its limits, so the range alone cannot demand more than 1: a boost of exactly
    // 1 passes the read and fails here.
    if (s.speedBoost <= 1.0f) f["speedBoost"].Fail("expected more than 1");
    s.speedBoostDuration = f["speedBoostDuration"].Float(0.f, kMaxDuration);
    s.shieldDuration = f["shieldDuration"].Float(0.f, kMaxDuration);
    s.postEliminationMatchTime = f["postEliminationMatchTime"].Float(0.f, kMaxDuration);
    s.maxSlotCount = f["maxSlotCount"].Int(1, kMaxCount);
    s.maxCardLevel = f["maxCardLevel"].Int(1, kMaxCount);
    s.mergeGemEarning = f["mergeGemEarning"].Int(0, kMaxAmount);
    s.earningSliceRange = f["earningSliceRange"].FloatArray<2>(0.f, 1.f);
    // The pay-out divides by the slice.
    s.earningSliceSize = f["earningSliceSize"].Float(0.001f, 1.f);
    // One entry per Medal value, in the order gold, silver, bronze; the same goes for
    // medalRubyRates.
    s.medalMultipliers = f["medalMultipliers"].IntArray<3>(0, kMaxMultiplier);
    s.medalRubyRates = f["medalRubyRates"].IntArray<3>(0, kMaxAmount);
    s.gemEarningMultipliers = f["gemEarningMultipliers"].IntArray<2>(0, kMaxMultiplier);
    s.cardRewardRate = f["cardRewardRate"].Float(0.f, kMaxFactor);
    // Ranks 1 to 3 only, the places that earn a medal.
    s.leagueFinishRanking = f["leagueFinishRanking"].Int(1, 3);
    s.matchDifficulty = f["matchDifficulty"].Enum<Cohort>(cohortNames);
    s.interstitialFreq = f["interstitialFreq"].Float(0.f, 86400.f);
    s.interstitialFirstMatch = f["interstitialFirstMatch"].Int(0, kMaxAmount);
    // Compared with the league's last digit.
    s.ratingShowFreq = f["ratingShowFreq"].Int(0, 9);
    // Needs the radii, times, participant limits and league list read above, so it cannot move up.
    CheckMatchRules(s, f);
    s.BuildCollectibleLib();
    return s;
}

GamificationSettings SettingsLoader::ReadGamificationSettings(const std::string& file,
                                                              const nlohmann::json& root) {
    const SettingsField f(file, root);
    GamificationSettings s;
    s.minRadius = f["minRadius"].Float(0.f, kMaxRadius);
    s.maxRadius = f["maxRadius"].Float(0.f, kMaxRadius);
    if (s.maxRadius < s.minRadius) f["maxRadius"].Fail("expected at least minRadius");
    s.nicknames = f["nicknames"].String(kMaxNicknamesLength);
    // String limits only the upper length, so an empty text has to be refused separately.
    if (s.nicknames.empty()) f["nicknames"].Fail("expected at least one nickname");
    for (const SettingsField& item : f["hints"].Elements(1, kMaxHints)) s.hints.push_back(item.String(1024));
    s.environmentCount = f["environmentCount"].Int(1, kMaxCount);
    s.privacyPolicyUrl = f["privacyPolicyUrl"].String(2048);
    if (!engine::UrlOpener::IsWebAddress(s.privacyPolicyUrl))
        f["privacyPolicyUrl"].Fail("expected an http or https address without blanks");
    return s;
}

// The parsed tree and the name are temporaries that live until the call ends, which is long enough
// because the record keeps no reference to them.
GameSettings SettingsLoader::LoadGameSettings(const std::filesystem::path& file) {
    return ReadGameSettings(file.filename().string(), ParseFile(file));
}

// Slot i comes from file i, so lib[1] holds game_settings_1.json. All three must load: an
// exception in one discards the ones before it.
std::array<GameSettings, 3> SettingsLoader::LoadGameSettingsLib(const std::filesystem::path& folder) {
    std::array<GameSettings, 3> lib;
    for (int i = 0; i < 3; ++i) lib[i] = LoadGameSettings(folder / GameSettingsFileName(i));
    return lib;
}

GamificationSettings SettingsLoader::LoadGamificationSettings(const std::filesystem::path& file) {
    return ReadGamificationSettings(file.filename().string(), ParseFile(file));
}

}  // namespace Tavrin
