/*
 * Checks the settings loader against the authored JSON files and against copies with one thing
 * broken. The loading tests read the source tree's files directly. The failure tests make a
 * SettingsCopy, change one file in it and compare the SettingsError text, which must start with
 * the file name and, for a bad value, the path of the field. A walk over the authored JSON tries
 * bad numbers field by field. The last tests fill GameSettings and Progression by hand and need no
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FreshStart.h"
#include "game/state/SettingsError.h"
#include "game/state/SettingsLibrary.h"
#include "game/state/SettingsLoader.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace Tavrin;

namespace {

// Comes from a compile-time macro, so the working directory of the test run does not matter. Tests
// only read here; whatever has to be altered goes through a SettingsCopy.
const fs::path authored = fs::path(GRUMBO_SOURCE_DIR) / "assets" / "settings";

// Returns the file's text unparsed, for edits that a parsed document cannot hold, such as a number
// beyond the range of a double.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Throws a json exception if the file cannot be parsed, which ends the calling test as a failure.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

/// A copy of the authored settings in a fresh temporary folder.
class SettingsCopy {
  public:
    // The process id keeps parallel test runs apart and the counter keeps copies within one
    // process apart. Ids are reused by the system, so a folder left by an earlier run that was cut
    // short is removed before copying.
    SettingsCopy() {
        folder_ = fs::temp_directory_path() /
                  ("grumbo-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::remove_all(folder_);
        fs::copy(authored, folder_);
    }
    ~SettingsCopy() { fs::remove_all(folder_); }
    const fs::path& folder() const { return folder_; }

    // Reads, changes and rewrites one file of the copy. The edit works on parsed JSON, so the
    // result is always well-formed; a test that needs malformed text calls Write directly.
    void Edit(const std::string& file, const std::function<void(json&)>& edit) const {
        json root = ReadJson(folder_ / file);
        edit(root);
        Write(file, root.dump(2));
    }
    void Write(const std::string& file, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // a test loads the folder.
        std::ofstream(folder_ / file) << text;
    }

  private:
    static inline int counter_ = 0;
    fs::path folder_;
};

// Turns the outcome of a load into a string that can be compared. A load that succeeds gives
// "(loaded)", which matches none of the expected messages, so a missing refusal fails the test.
// Exceptions of other types are not caught here and fail the test as well.
std::string LoadError(const fs::path& folder) {
    try {
        SettingsLibrary::Load(folder);
    } catch (const SettingsError& error) {
        return error.what();
    }
    return "(loaded)";
}

}  // namespace

using SettingsLoaderTest = FreshStart;

TEST_F(SettingsLoaderTest, AuthoredRecordsLoadWithTheirCohorts) {
    const SettingsLibrary library = SettingsLibrary::Load(authored);
    // The index is the record's place in the library: records 0 and 1 are for the default cohort,
    // record 2 for the difficult match.
    const Cohort expected[3] = {Cohort::Default, Cohort::Default, Cohort::DifficultMatch};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GameSettings& s = library.gameSettingsLib[static_cast<size_t>(i)];
        EXPECT_EQ(s.matchDifficulty, expected[i]);
        // The sizes are lower bounds, so authors can add levels, leagues, hints or nicknames
        // without touching the test, but cannot drop below these counts.
        EXPECT_GE(s.progression.data.size(), 24u);
        EXPECT_GE(s.progression.leagues.size(), 50u);
        EXPECT_GT(s.GetCollectiblePoint(CollectibleType::Chicken), 0);
    }
    EXPECT_GE(library.gamification.hints.size(), 12u);
    // Nicknames are one comma-separated string, so the number of names is the number of commas
    // plus one: 60 names need at least 59 commas.
    EXPECT_GE(
        std::count(library.gamification.nicknames.begin(), library.gamification.nicknames.end(), ',') + 1,
        60);
}

TEST_F(SettingsLoaderTest, NewInstallRecordCarriesEveryAchievementAndRewardKind) {
    const GameSettings s = SettingsLoader::LoadGameSettings(authored / "game_settings_2.json");
    // Sets drop repeats, so the size counts distinct kinds. Seven entries of one type would give
    // 1, not 7.
    std::set<AchievementType> achievements;
    for (const AchievementMeta& meta : s.metadata.achievementsMeta) achievements.insert(meta.type);
    EXPECT_EQ(achievements.size(), 7u);

    ASSERT_GE(s.metadata.rewards.size(), 28u);
    // Types and currencies are collected separately: a type must appear somewhere in the rewards,
    // and so must each currency listed below, but no particular pairing is asked for.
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
    // Goes through the enum by its numeric values 1 to 9, the same nine kinds that were counted
    // above, and wants an icon for each.
    for (int t = 1; t <= 9; ++t)
        EXPECT_FALSE(s.metadata.GetDailyRewardIcon(static_cast<DailyRewardType>(t)).empty());
}

TEST_F(SettingsLoaderTest, BrokenFileNamesFileAndField) {
    struct Case {
        const char* name;
        std::function<void(const SettingsCopy&)> breakIt;
        // Only the start of the error text. It stops before wording that may vary, such as the
        // list of names after "expected one of".
        std::string message;
    };
    // Each case breaks one thing in a fresh copy, so the message can only come from that change.
    // Index 3 in a path is the fourth record, which shows that the loader reports the real
    // position and not just the array. The oversized file holds 2 << 20 = 2097152 spaces and two
    // braces, hence 2097154 bytes.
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
             // 12.5 is a valid JSON number, so this is refused for its fraction and must not be
             // cut down to 12.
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
             // A braced list of numbers becomes a JSON array here, so the field keeps its kind and
             // only its length is wrong.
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
         "game_settings_2.json: leagueFinishRanking: expected an integer from 1 to 3"},
        {"medal multiplier that takes gold away",
         [](const SettingsCopy& c) {
             // All three entries are out of range; the message names index 0, so the first bad
             // entry is the one reported.
             c.Edit("game_settings_2.json", [](json& j) { j["medalMultipliers"] = {-5, -5, -5}; });
         },
         "game_settings_2.json: medalMultipliers[0]: expected an integer from 0 to 1000"},
        {"match that never ends",
         [](const SettingsCopy& c) {
             c.Edit("game_settings_2.json",
                    [](json& j) { j["progression"]["leagues"][4]["matchDuration"] = 1e9; });
         },
         "game_settings_2.json: progression.leagues[4].matchDuration: expected a number from 0 to 3600"},
        {"number too big for a double",
         [](const SettingsCopy& c) {
             // The value 1e999 has no double to hold it, so it cannot be set on the parsed
             // document. A marker string is written first and then replaced in the text, quotes
             // included, which makes five characters.
             c.Edit("game_settings_1.json",
                    [](json& j) { j["progression"]["data"][2]["pieceCount"] = "BIG"; });
             std::string text = ReadText(c.folder() / "game_settings_1.json");
             text.replace(text.find("\"BIG\""), 5, "1e999");
             c.Write("game_settings_1.json", text);
         },
         "game_settings_1.json: progression.data[2].pieceCount: number out of range"},
        {"too many leagues",
         [](const SettingsCopy& c) {
             // Grows the list until the condition fails at 1001 entries, exactly one more than the
             // limit.
             c.Edit("game_settings_0.json", [](json& j) {
                 json& leagues = j["progression"]["leagues"];
                 while (leagues.size() <= 1000) leagues.push_back(leagues[0]);
             });
         },
         "game_settings_0.json: progression.leagues: expected at most 1000 entries, found 1001"},
        {"nickname list too long",
         [](const SettingsCopy& c) {
             c.Edit("gamification.json", [](json& j) { j["nicknames"] = std::string(70000, 'a'); });
         },
         "gamification.json: nicknames: expected at most 65536 bytes of text"},
        {"file far too big",
         [](const SettingsCopy& c) { c.Write("gamification.json", "{" + std::string(2 << 20, ' ') + "}"); },
         "gamification.json: 2097154 bytes, more than the 1048576 an authored file may hold"},
        {"league with only fake participants",
         [](const SettingsCopy& c) {
             // The edit touches the rate, yet the message points at a league's areaStartRadius:
             // the check combines several fields, and the rate of 1.0 is not refused on its own.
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
        {"privacy page that is not a web address",
         [](const SettingsCopy& c) {
             c.Edit("gamification.json", [](json& j) { j["privacyPolicyUrl"] = "file:///etc/passwd"; });
         },
         "gamification.json: privacyPolicyUrl: expected an http or https address"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const SettingsCopy copy;
        test.breakIt(copy);
        // Searching backwards from position 0 can match only at the start, so 0 means "begins
        // with". The second load runs only when the check fails, to show the real message.
        EXPECT_EQ(LoadError(copy.folder()).rfind(test.message, 0), 0u) << LoadError(copy.folder());
    }
}

// Every number of both kinds of file, one at a time: far too big, far too small, or beyond a double, it is
// refused with the file and its own field named. Arrays of records are checked through their first record.
TEST_F(SettingsLoaderTest, EveryNumberHasARange) {
    // The flag picks the reader, since the two kinds of file have different fields.
    const std::pair<std::string, bool> files[] = {{"game_settings_2.json", true},
                                                  {"gamification.json", false}};
    for (const auto& [file, isGameSettings] : files) {
        const json authoredRoot = ReadJson(authored / file);
        std::vector<json::json_pointer> numbers;
        // Collects the pointer of every number it reaches. It is a std::function because a lambda
        // has no name by which to call itself.
        std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& v,
                                                                               const json::json_pointer& at) {
            if (v.is_number()) numbers.push_back(at);
            if (v.is_object())
                for (const auto& [key, child] : v.items()) walk(child, at / key);
            if (v.is_array() && !v.empty()) {
                // Records: the first stands for all; numbers in a short fixed array: each.
                const size_t count = v[0].is_number() ? v.size() : 1;
                for (size_t i = 0; i < count; ++i) walk(v[i], at / i);
            }
        };
        walk(authoredRoot, json::json_pointer());
        // Guards against a walk that finds almost nothing, in which case the loop below would pass
        // without testing anything.
        ASSERT_GT(numbers.size(), isGameSettings ? 60u : 2u);
        const SettingsCopy copy;
        for (const json::json_pointer& at : numbers) {
            // The field's name as the messages write it: "progression.data[0].pieceCount".
            std::string path;
            // Follows the tokens down the document, because the pointer's text writes an array
            // index and an object key alike. "/progression/data/0/pieceCount" becomes
            // "progression.data[0].pieceCount": the 0 gets brackets since its container is an
            // array.
            const json* container = &authoredRoot;
            std::istringstream tokens(at.to_string().substr(1));
            for (std::string token; std::getline(tokens, token, '/');) {
                if (container->is_array()) {
                    path += "[" + token + "]";
                    container = &(*container)[std::stoul(token)];
                } else {
                    path += (path.empty() ? "" : ".") + token;
                    container = &(*container)[token];
                }
            }
            SCOPED_TRACE(file + ": " + path);
            const bool isInteger = authoredRoot[at].is_number_integer();
            // Two billion still fits a 32-bit int, whose largest value is 2147483647, and 1e12
            // fits a float. The refusal must therefore come from the field's own range and not
            // from a failed conversion.
            for (const json& bad :
                 {isInteger ? json(2000000000) : json(1e12), isInteger ? json(-2000000000) : json(-1e12)}) {
                json root = authoredRoot;
                root[at] = bad;
                std::string message = "(loaded)";
                try {
                    // Calls the reader on the parsed document, without a file on disk; the file
                    // name is passed only for the message.
                    if (isGameSettings)
                        SettingsLoader::ReadGameSettings(file, root);
                    else
                        SettingsLoader::ReadGamificationSettings(file, root);
                } catch (const SettingsError& error) {
                    message = error.what();
                }
                EXPECT_EQ(message.rfind(file + ": " + path + ": expected ", 0), 0u) << bad << ": " << message;
            }
            // A number beyond a double exists only as text, so this half writes a file and loads
            // the whole folder. Ten characters are replaced: the eight letters and their quotes.
            // The next round overwrites the same file, and the other files stay as authored.
            json marked = authoredRoot;
            marked[at] = "OVERFLOW";
            std::string text = marked.dump();
            text.replace(text.find("\"OVERFLOW\""), 10, "1e999");
            copy.Write(file, text);
            EXPECT_EQ(LoadError(copy.folder()), file + ": " + path + ": number out of range");
        }
    }
}

TEST_F(SettingsLoaderTest, FailedLoadKeepsTheCurrentLibrary) {
    SettingsLibrary::LoadCurrent(authored);
    const float boost = SettingsLibrary::Current().gameSettingsLib[2].speedBoost;
    const SettingsCopy copy;
    // A change that would show if it leaked: were the library filled file by file, record 2 could
    // carry 9.0 after the failure. The missing economy in record 1 is what makes the load throw.
    // The test relies on the authored boost not being 9.0.
    copy.Edit("game_settings_2.json", [](json& j) { j["speedBoost"] = 9.0; });
    copy.Edit("game_settings_1.json", [](json& j) { j.erase("economy"); });
    EXPECT_THROW(SettingsLibrary::LoadCurrent(copy.folder()), SettingsError);
    // Exact comparison is right for these floats, as the same stored value is read twice without
    // arithmetic in between.
    EXPECT_EQ(SettingsLibrary::Current().gameSettingsLib[2].speedBoost, boost);
}

using GameSettingsTest = FreshStart;

TEST_F(GameSettingsTest, FirstCollectibleOfATypeWins) {
    GameSettings s;
    s.progression.collectibleSet = {{CollectibleType::Chicken, "Collectible_Chicken", 1},
                                    {CollectibleType::Chicken, "Collectible_BigChicken", 5}};
    // The lookups below depend on this step after collectibleSet is filled. Chicken is listed
    // twice, and the later entry with 5 points must not replace the first with 1.
    s.BuildCollectibleLib();
    EXPECT_EQ(s.GetCollectiblePoint(CollectibleType::Chicken), 1);
    EXPECT_EQ(s.GetCollectibleTemplate(CollectibleType::Chicken), "Collectible_Chicken");
}

using ProgressionTest = FreshStart;

TEST_F(ProgressionTest, ExpandAppendsTenHarderCopiesOfTheLastFifteenLeagues) {
    Progression p;
    for (int i = 0; i < 50; ++i) {
        // weakRange holds the league's own index, so a copy can be traced back to the league it
        // came from.
        p.leagues.push_back({.areaStartRadius = static_cast<float>(i), .difficulty = 0.5f, .weakRange = i});
    }
    p.Expand();
    // 50 authored leagues plus 10 rounds of 15 copies make 200.
    ASSERT_EQ(p.all().size(), 200u);
    EXPECT_EQ(p.all()[49].weakRange, 49);
    const LeagueData& firstCopy = p.all()[50];
    // The last fifteen leagues are 35 to 49, so the first copy, at index 50, comes from league 35
    // and is 0.01 harder.
    EXPECT_EQ(firstCopy.weakRange, 35);
    EXPECT_FLOAT_EQ(firstCopy.difficulty, 0.51f);
    // Index 199 is the last copy of round ten: 50 + 9 * 15 + 14. It comes from league 49, and its
    // difficulty is 0.5 + 10 * 0.01 = 0.6.
    const LeagueData& lastCopy = p.all()[199];
    EXPECT_EQ(lastCopy.weakRange, 49);
    EXPECT_FLOAT_EQ(lastCopy.difficulty, 0.6f);
}
