#include "game/state/SettingsLoader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/state/Gamification.h"
#include "game/state/SettingsField.h"

namespace Tavrin {

namespace {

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

int PositiveInt(const SettingsField& field) {
    const int value = field.Int();
    if (value < 1) field.Fail("expected at least 1");
    return value;
}

int NonNegativeInt(const SettingsField& field) {
    const int value = field.Int();
    if (value < 0) field.Fail("expected 0 or more");
    return value;
}

float NonNegativeFloat(const SettingsField& field) {
    const float value = field.Float();
    if (value < 0.0f) field.Fail("expected 0 or more");
    return value;
}

float UnitFloat(const SettingsField& field) {
    const float value = field.Float();
    if (value < 0.0f || value > 1.0f) field.Fail("expected a number from 0 to 1");
    return value;
}

ProgressionData ReadLevel(const SettingsField& f) {
    ProgressionData level;
    level.modelTemplate = f["modelTemplate"].String();
    // The display name is the template name after its three-character prefix.
    if (level.modelTemplate.size() <= 3)
        f["modelTemplate"].Fail("expected a prefix of three characters and a name");
    level.sprite = f["sprite"].String();
    level.targetPoint = PositiveInt(f["targetPoint"]);
    level.targetXP = f["targetXP"].Int();
    level.pieceCount = NonNegativeInt(f["pieceCount"]);
    level.characterBoxScale = f["characterBoxScale"].Float();
    level.characterBoxPos = f["characterBoxPos"].Vec3();
    return level;
}

LeagueData ReadLeague(const SettingsField& f) {
    LeagueData league;
    league.areaStartRadius = f["areaStartRadius"].Float();
    league.matchDuration = f["matchDuration"].Float();
    league.difficulty = UnitFloat(f["difficulty"]);
    league.weakRange = NonNegativeInt(f["weakRange"]);
    league.strongerRange = NonNegativeInt(f["strongerRange"]);
    league.difficultMatchCount = f["difficultMatchCount"].Int();
    return league;
}

Progression ReadProgression(const SettingsField& f) {
    Progression progression;
    progression.characterPiecePoint = NonNegativeInt(f["characterPiecePoint"]);
    for (const SettingsField& item : f["data"].Elements(1)) progression.data.push_back(ReadLevel(item));
    for (const SettingsField& item : f["collectibleSet"].Elements(1)) {
        progression.collectibleSet.push_back(
            {.type = item["type"].Enum<CollectibleType>(collectibleTypeNames),
             .modelTemplate = item["modelTemplate"].String(),
             .point = NonNegativeInt(item["point"])});
    }
    for (const SettingsField& item : f["behaviourDistribution"].Elements(1)) {
        progression.behaviourDistribution.push_back(
            {.behaviour = item["behaviour"].Enum<EnemyBehaviour>(behaviourNames),
             .weight = NonNegativeFloat(item["weight"])});
    }
    for (const SettingsField& item : f["leagues"].Elements(1))
        progression.leagues.push_back(ReadLeague(item));
    return progression;
}

EconomySettings ReadEconomy(const SettingsField& f) {
    EconomySettings economy;
    economy.baseCost = PositiveInt(f["baseCost"]);
    economy.incFactor = f["incFactor"].Float();
    economy.constantPriceStartLevel = PositiveInt(f["constantPriceStartLevel"]);
    economy.constantEarningRatioRange = f["constantEarningRatioRange"].FloatArray<2>();
    economy.constantEarningRatioDecrement = f["constantEarningRatioDecrement"].Float();
    economy.maxEliminateGemEarning = NonNegativeInt(f["maxEliminateGemEarning"]);
    economy.prevLeagueMaxEliminateGemEarning = NonNegativeInt(f["prevLeagueMaxEliminateGemEarning"]);
    economy.environmentBasePrice = NonNegativeInt(f["environmentBasePrice"]);
    return economy;
}

GameMetadata ReadMetadata(const SettingsField& f) {
    GameMetadata metadata;
    for (const SettingsField& item : f["achievementsMeta"].Elements()) {
        metadata.achievementsMeta.push_back({.type = item["type"].Enum<AchievementType>(achievementTypeNames),
                                             .title = item["title"].String(),
                                             .icon = item["icon"].String(),
                                             .earning = item["earning"].String()});
    }
    for (const SettingsField& item : f["rewards"].Elements()) {
        DailyReward reward;
        reward.type = item["type"].Enum<DailyRewardType>(dailyRewardTypeNames);
        reward.currency = item["currency"].Enum<DailyRewardCurrency>(dailyRewardCurrencyNames);
        reward.rate = NonNegativeFloat(item["rate"]);
        reward.count = NonNegativeInt(item["count"]);
        metadata.rewards.push_back(reward);
    }
    for (const SettingsField& item : f["dailyRewardSprites"].Elements()) {
        metadata.dailyRewardSprites.push_back(
            {.type = item["type"].Enum<DailyRewardType>(dailyRewardTypeNames),
             .icon = item["icon"].String()});
    }
    return metadata;
}

// Rules that divide by these values, or index three-entry tables with them, need them in range.
void CheckMatchRules(const GameSettings& s, const SettingsField& root) {
    if (s.leagueFinishRanking > 3) root["leagueFinishRanking"].Fail("expected at most 3");
    if (s.maxParticipantCount < s.minParticipantCount) {
        root["maxParticipantCount"].Fail("expected at least minParticipantCount");
    }
    const SettingsField leagues = root["progression"]["leagues"];
    for (size_t i = 0; i < s.progression.leagues.size(); ++i) {
        const LeagueData& league = s.progression.leagues[i];
        if (league.areaStartRadius <= s.areaMinRadius) {
            leagues.At(i)["areaStartRadius"].Fail("expected more than areaMinRadius");
        }
        if (league.matchDuration <= s.spawnStartTime) {
            leagues.At(i)["matchDuration"].Fail("expected more than spawnStartTime");
        }
        const int participants = Gamification::GetParticipantCount(
            league.areaStartRadius, s.minParticipantCount, s.maxParticipantCount);
        if (participants <= Gamification::FakeEnemyCount(s.fakeEnemyRate, participants)) {
            leagues.At(i)["areaStartRadius"].Fail("leaves no participant that is not fake");
        }
    }
}

nlohmann::json ParseFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SettingsError(name + ": cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        throw SettingsError(name + ": not valid JSON: " + error.what());
    }
}

}  // namespace

std::string SettingsLoader::GameSettingsFileName(int index) {
    return "game_settings_" + std::to_string(index) + ".json";
}

GameSettings SettingsLoader::ReadGameSettings(const std::string& file, const nlohmann::json& root) {
    const SettingsField f(file, root);
    GameSettings s;
    s.progression = ReadProgression(f["progression"]);
    s.economy = ReadEconomy(f["economy"]);
    s.metadata = ReadMetadata(f["metadata"]);
    s.areaMaxStartRadius = f["areaMaxStartRadius"].Float();
    s.areaMinStartRadius = f["areaMinStartRadius"].Float();
    s.areaMinRadius = NonNegativeFloat(f["areaMinRadius"]);
    s.spawnMinRadius = NonNegativeFloat(f["spawnMinRadius"]);
    s.battleRoyaleVisibilityRadius = NonNegativeFloat(f["battleRoyaleVisibilityRadius"]);
    s.deathMatchRadius = NonNegativeFloat(f["deathMatchRadius"]);
    s.deathMatchDuration = PositiveInt(f["deathMatchDuration"]);
    s.collectibleFillRate = NonNegativeFloat(f["collectibleFillRate"]);
    s.spawnStartTime = NonNegativeFloat(f["spawnStartTime"]);
    s.fakeEnemyRate = UnitFloat(f["fakeEnemyRate"]);
    s.minParticipantCount = PositiveInt(f["minParticipantCount"]);
    s.maxParticipantCount = PositiveInt(f["maxParticipantCount"]);
    s.characterVelocity = NonNegativeFloat(f["characterVelocity"]);
    s.characterRotationSpeed = NonNegativeFloat(f["characterRotationSpeed"]);
    s.collectibleVelocityMultiplier = NonNegativeFloat(f["collectibleVelocityMultiplier"]);
    s.spawnRange = NonNegativeFloat(f["spawnRange"]);
    s.enemyRemoveRangeMultiplier = NonNegativeFloat(f["enemyRemoveRangeMultiplier"]);
    s.enemyInitialChaseDuration = NonNegativeFloat(f["enemyInitialChaseDuration"]);
    s.enemyStopChaseRange = NonNegativeFloat(f["enemyStopChaseRange"]);
    s.maxConcurrentEnemies = PositiveInt(f["maxConcurrentEnemies"]);
    s.enemyRemoveCheckRadius = NonNegativeFloat(f["enemyRemoveCheckRadius"]);
    s.chaseVelocityDecrement = f["chaseVelocityDecrement"].Float();
    s.speedBoost = f["speedBoost"].Float();
    if (s.speedBoost <= 1.0f) f["speedBoost"].Fail("expected more than 1");
    s.speedBoostDuration = NonNegativeFloat(f["speedBoostDuration"]);
    s.shieldDuration = NonNegativeFloat(f["shieldDuration"]);
    s.postEliminationMatchTime = NonNegativeFloat(f["postEliminationMatchTime"]);
    s.maxSlotCount = PositiveInt(f["maxSlotCount"]);
    s.mergeGemEarning = NonNegativeInt(f["mergeGemEarning"]);
    s.earningSliceRange = f["earningSliceRange"].FloatArray<2>();
    s.earningSliceSize = f["earningSliceSize"].Float();
    s.medalMultipliers = f["medalMultipliers"].IntArray<3>();
    s.medalRubyRates = f["medalRubyRates"].IntArray<3>();
    s.gemEarningMultipliers = f["gemEarningMultipliers"].IntArray<2>();
    s.cardRewardRate = f["cardRewardRate"].Float();
    s.leagueFinishRanking = PositiveInt(f["leagueFinishRanking"]);
    s.matchDifficulty = f["matchDifficulty"].Enum<Cohort>(cohortNames);
    s.interstitialFreq = NonNegativeFloat(f["interstitialFreq"]);
    s.ratingShowFreq = f["ratingShowFreq"].Int();
    CheckMatchRules(s, f);
    s.BuildCollectibleLib();
    return s;
}

GamificationSettings SettingsLoader::ReadGamificationSettings(const std::string& file,
                                                              const nlohmann::json& root) {
    const SettingsField f(file, root);
    GamificationSettings s;
    s.minRadius = NonNegativeFloat(f["minRadius"]);
    s.maxRadius = f["maxRadius"].Float();
    if (s.maxRadius < s.minRadius) f["maxRadius"].Fail("expected at least minRadius");
    s.nicknames = f["nicknames"].String();
    if (s.nicknames.empty()) f["nicknames"].Fail("expected at least one nickname");
    for (const SettingsField& item : f["hints"].Elements(1)) s.hints.push_back(item.String());
    s.environmentCount = PositiveInt(f["environmentCount"]);
    return s;
}

GameSettings SettingsLoader::LoadGameSettings(const std::filesystem::path& file) {
    return ReadGameSettings(file.filename().string(), ParseFile(file));
}

std::array<GameSettings, 3> SettingsLoader::LoadGameSettingsLib(const std::filesystem::path& folder) {
    std::array<GameSettings, 3> lib;
    for (int i = 0; i < 3; ++i) lib[i] = LoadGameSettings(folder / GameSettingsFileName(i));
    return lib;
}

GamificationSettings SettingsLoader::LoadGamificationSettings(const std::filesystem::path& file) {
    return ReadGamificationSettings(file.filename().string(), ParseFile(file));
}

}  // namespace Tavrin
