#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/state/SettingsError.h"
#include "game/state/SettingsLibrary.h"
#include "game/state/SettingsLoader.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace Tavrin;

namespace {

const fs::path authored = fs::path(GRUMBO_SOURCE_DIR) / "assets" / "settings";

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

/// A copy of the authored settings in a fresh temporary folder.
class SettingsCopy {
  public:
    SettingsCopy() {
        folder_ = fs::temp_directory_path() /
                  ("grumbo-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::remove_all(folder_);
        fs::copy(authored, folder_);
    }
    ~SettingsCopy() { fs::remove_all(folder_); }
    const fs::path& folder() const { return folder_; }

    void Edit(const std::string& file, const std::function<void(json&)>& edit) const {
        json root = ReadJson(folder_ / file);
        edit(root);
        Write(file, root.dump(2));
    }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(folder_ / file) << text;
    }

  private:
    static inline int counter_ = 0;
    fs::path folder_;
};

std::string LoadError(const fs::path& folder) {
    try {
        SettingsLibrary::Load(folder);
    } catch (const SettingsError& error) {
        return error.what();
    }
    return "(loaded)";
}

}  // namespace

TEST(SettingsLoader, AuthoredRecordsLoadWithTheirCohorts) {
    const SettingsLibrary library = SettingsLibrary::Load(authored);
    const Cohort expected[3] = {Cohort::Default, Cohort::Default, Cohort::DifficultMatch};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GameSettings& s = library.gameSettingsLib[static_cast<size_t>(i)];
        EXPECT_EQ(s.matchDifficulty, expected[i]);
        EXPECT_GE(s.progression.data.size(), 24u);
        EXPECT_GE(s.progression.leagues.size(), 50u);
        EXPECT_GT(s.GetCollectiblePoint(CollectibleType::Chicken), 0);
    }
    EXPECT_GE(library.gamification.hints.size(), 12u);
    EXPECT_GE(
        std::count(library.gamification.nicknames.begin(), library.gamification.nicknames.end(), ',') + 1,
        60);
}

TEST(SettingsLoader, NewInstallRecordCarriesEveryAchievementAndRewardKind) {
    const GameSettings s = SettingsLoader::LoadGameSettings(authored / "game_settings_2.json");
    std::set<AchievementType> achievements;
    for (const AchievementMeta& meta : s.metadata.achievementsMeta) achievements.insert(meta.type);
    EXPECT_EQ(achievements.size(), 7u);

    ASSERT_GE(s.metadata.rewards.size(), 28u);
    std::set<DailyRewardType> types;
    std::set<DailyRewardCurrency> currencies;
    for (const DailyReward& reward : s.metadata.rewards) {
        types.insert(reward.type);
        currencies.insert(reward.currency);
    }
    EXPECT_EQ(types.size(), 9u);
    for (DailyRewardCurrency c :
         {DailyRewardCurrency::PlayerStartLevel, DailyRewardCurrency::MaxCardLevel,
          DailyRewardCurrency::Match, DailyRewardCurrency::Merge, DailyRewardCurrency::AllDay}) {
        EXPECT_TRUE(currencies.count(c)) << static_cast<int>(c);
    }
    for (int t = 1; t <= 9; ++t)
        EXPECT_FALSE(s.metadata.GetDailyRewardIcon(static_cast<DailyRewardType>(t)).empty());
}

TEST(SettingsLoader, BrokenFileNamesFileAndField) {
    struct Case {
        const char* name;
        std::function<void(const SettingsCopy&)> breakIt;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", [](const SettingsCopy& c) { fs::remove(c.folder() / "game_settings_1.json"); },
         "game_settings_1.json: cannot open"},
        {"not JSON",
         [](const SettingsCopy& c) { c.Write("game_settings_2.json", "{\"progression\": [1, 2"); },
         "game_settings_2.json: not valid JSON"},
        {"missing nested field",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_2.json",
                    [](json& j) { j["progression"]["data"][3].erase("targetPoint"); });
         },
         "game_settings_2.json: progression.data[3].targetPoint: missing"},
        {"text for an integer",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_0.json",
                    [](json& j) { j["progression"]["data"][3]["targetPoint"] = "ten"; });
         },
         "game_settings_0.json: progression.data[3].targetPoint: expected an integer"},
        {"fraction for an integer",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_0.json", [](json& j) { j["maxSlotCount"] = 12.5; });
         },
         "game_settings_0.json: maxSlotCount: expected an integer"},
        {"text for a number",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_1.json", [](json& j) { j["speedBoost"] = "fast"; });
         },
         "game_settings_1.json: speedBoost: expected a number"},
        {"short fixed array",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_2.json", [](json& j) { j["medalMultipliers"] = {3, 2}; });
         },
         "game_settings_2.json: medalMultipliers: expected 3 entries, found 2"},
        {"unknown enumerator",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_2.json",
                    [](json& j) { j["progression"]["behaviourDistribution"][0]["behaviour"] = "Sneaky"; });
         },
         "game_settings_2.json: progression.behaviourDistribution[0].behaviour: expected one of"},
        {"ranking beyond the medal table",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_2.json", [](json& j) { j["leagueFinishRanking"] = 4; });
         },
         "game_settings_2.json: leagueFinishRanking: expected at most 3"},
        {"league with only fake participants",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_0.json", [](json& j) { j["fakeEnemyRate"] = 1.0; });
         },
         "game_settings_0.json: progression.leagues[0].areaStartRadius: leaves no participant that is not "
         "fake"},
        {"empty level table",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_1.json", [](json& j) { j["progression"]["data"] = json::array(); });
         },
         "game_settings_1.json: progression.data: expected at least 1 entries, found 0"},
        {"record that is not an object",
         [](const SettingsCopy& c) { c.Write("game_settings_0.json", "[1, 2, 3]"); },
         "game_settings_0.json: (top level): expected an object"},
        {"hints missing",
         [](const SettingsCopy& c) { c.Edit("gamification.json", [](json& j) { j.erase("hints"); }); },
         "gamification.json: hints: missing"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const SettingsCopy copy;
        test.breakIt(copy);
        EXPECT_EQ(LoadError(copy.folder()).rfind(test.message, 0), 0u) << LoadError(copy.folder());
    }
}

TEST(SettingsLoader, FailedLoadKeepsTheCurrentLibrary) {
    SettingsLibrary::LoadCurrent(authored);
    const float boost = SettingsLibrary::Current().gameSettingsLib[2].speedBoost;
    const SettingsCopy copy;
    copy.Edit("game_settings_2.json", [](json& j) { j["speedBoost"] = 9.0; });
    copy.Edit("game_settings_1.json", [](json& j) { j.erase("economy"); });
    EXPECT_THROW(SettingsLibrary::LoadCurrent(copy.folder()), SettingsError);
    EXPECT_EQ(SettingsLibrary::Current().gameSettingsLib[2].speedBoost, boost);
}

TEST(GameSettings, FirstCollectibleOfATypeWins) {
    GameSettings s;
    s.progression.collectibleSet = {{CollectibleType::Chicken, "Collectible_Chicken", 1},
                                    {CollectibleType::Chicken, "Collectible_BigChicken", 5}};
    s.BuildCollectibleLib();
    EXPECT_EQ(s.GetCollectiblePoint(CollectibleType::Chicken), 1);
    EXPECT_EQ(s.GetCollectibleTemplate(CollectibleType::Chicken), "Collectible_Chicken");
}

TEST(Progression, ExpandAppendsTenHarderCopiesOfTheLastFifteenLeagues) {
    Progression p;
    for (int i = 0; i < 50; ++i) {
        p.leagues.push_back({.areaStartRadius = static_cast<float>(i), .difficulty = 0.5f, .weakRange = i});
    }
    p.Expand();
    ASSERT_EQ(p.all().size(), 200u);
    EXPECT_EQ(p.all()[49].weakRange, 49);
    const LeagueData& firstCopy = p.all()[50];
    EXPECT_EQ(firstCopy.weakRange, 35);
    EXPECT_FLOAT_EQ(firstCopy.difficulty, 0.51f);
    const LeagueData& lastCopy = p.all()[199];
    EXPECT_EQ(lastCopy.weakRange, 49);
    EXPECT_FLOAT_EQ(lastCopy.difficulty, 0.6f);
}
