/*
 * Loads small language tables from a temporary folder and checks the errors, the fallback to
 * English, the plural forms and the choice of language. A test overwrites or adds a table and then
 * loads through LoadError, which turns the loader's exception into a string, empty when the load
 * succeeded. Texts keeps its tables and current language in static state, so a test must load
 * before it asks for a text, and tear-down loads the default folder again.
 */
#include "game/frame/Texts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Log.h"
#include "game/frame/TextsError.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Texts;

// A folder of small tables; the game's own come back after each test.
class TextsTest : public FreshStart {
  protected:
    // Starts from an empty folder and writes both good tables, so a test can call it again to undo
    // what its last case wrote.
    void SetUp() override {
        // The process id and the test's name together keep the folders of parallel processes and
        // of different tests apart.
        folder_ =
            fs::temp_directory_path() / ("grumbo-texts-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Write("en", kEnglish);
        Write("zh", kChinese);
    }
    void TearDown() override {
        // The sink goes first: it may refer to a local of the finished test, and the load on the
        // next line could still log.
        engine::Log::SetSink({});
        Texts::LoadFolder(Texts::DefaultFolder());
        fs::remove_all(folder_);
    }
    void Write(const std::string& language, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the table is complete on disk before a load.
        std::ofstream(folder_ / (language + ".json")) << text;
    }
    // Catches just TextsError; an exception of another type leaves the function and fails the
    // test.
    std::string LoadError() {
        try {
            Texts::LoadFolder(folder_);
        } catch (const Tavrin::TextsError& e) {
            return e.what();
        }
        return "";
    }

    // One table with a case for each rule: a count with two forms, an ordinal with four, and a
    // placeholder that no caller fills.
    static constexpr const char* kEnglish =
        R"({"name": "English", "decimalMark": ".", "plural": "en", "texts": {
        "menu.battle": "Battle", "count.matches": {"one": "{n} match", "other": "{n} matches"},
        "rank.ordinal": {"one": "{n}st", "two": "{n}nd", "few": "{n}rd", "other": "{n}th"},
        "greeting": "Hi {who}, {unknown} stays"}})";
    // Holds the same ids as the English table, but with plain texts where English has plural
    // forms, since its plural rule is "none".
    static constexpr const char* kChinese =
        R"({"name": "中文", "decimalMark": ".", "plural": "none", "texts": {
        "menu.battle": "战斗", "count.matches": "{n} 场比赛", "rank.ordinal": "第{n}名",
        "greeting": "你好 {who}"}})";
    fs::path folder_;
};

TEST_F(TextsTest, ABrokenOrIncompleteTableStopsTheLoadNamingTheFileAndTheId) {
    // Each message is searched for as a part of the error, which pins the file and the path to the
    // bad value but not the rest of the wording. In the last case the English file is the one
    // changed, yet the error names zh.json, because that is the table lacking "extra".
    const struct {
        const char* language;
        std::string text;
        const char* message;
    } cases[] = {
        {"zh", "{\"name\": ", "zh.json: not valid JSON"},
        {"zh", R"({"name": "中文", "decimalMark": ".", "plural": "none"})", "zh.json: texts: missing"},
        {"zh", R"({"name": "中文", "decimalMark": ".", "plural": "dual", "texts": {}})", "zh.json: plural"},
        {"zh", R"({"name": "中文", "decimalMark": ".", "plural": "none", "texts": {"menu.battle": 3}})",
         "zh.json: texts.menu.battle: expected a text"},
        {"en", R"({"name": "E", "decimalMark": ".", "plural": "en", "texts": {"a": {"one": "x"}}})",
         "en.json: texts.a.other: missing"},
        {"en",
         R"({"name": "E", "decimalMark": ".", "plural": "en", "texts": {"a": {"many": "x", "other": "y"}}})",
         "en.json: texts.a.many"},
        // Chinese lacks an id English has, and the other way round.
        {"zh", R"({"name": "中文", "decimalMark": ".", "plural": "none", "texts": {"menu.battle": "战斗"}})",
         "zh.json: texts.count.matches: missing"},
        {"en", R"({"name": "E", "decimalMark": ".", "plural": "en", "texts": {"menu.battle": "Battle",
            "count.matches": "m", "rank.ordinal": "o", "greeting": "g", "extra": "x"}})",
         "zh.json: texts.extra: missing"},
    };
    for (const auto& c : cases) {
        // Puts both good tables back, so each case fails through the one file it writes.
        SetUp();
        Write(c.language, c.text);
        // The load after the stream operator runs only when the check fails, to print the message
        // that came instead.
        EXPECT_NE(LoadError().find(c.message), std::string::npos) << LoadError();
    }
    SetUp();
    fs::remove(folder_ / "zh.json");
    EXPECT_NE(LoadError().find("zh.json: missing"), std::string::npos) << LoadError();
}

TEST_F(TextsTest, AThirdTableTakesWhatItLacksFromEnglishWithOneWarning) {
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
        // Other levels are dropped, so the count below is of warnings alone.
        if (level == engine::Log::Level::Warning) warnings.push_back(line);
    });
    // Holds one of the four English ids, which leaves three to be borrowed; the warning lists them
    // in alphabetical order.
    Write("fr",
          R"({"name": "Français", "decimalMark": ",", "plural": "en", "texts": {"menu.battle": "Combat"}})");
    ASSERT_EQ(LoadError(), "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(
        warnings[0].find("fr.json lacks 3 texts, shown in English: count.matches, greeting, rank.ordinal"),
        std::string::npos)
        << warnings[0];
    // The two required languages come first and the additional table after them.
    EXPECT_EQ(Texts::Languages(), (std::vector<std::string>{"zh", "en", "fr"}));
    Texts::Use("fr");
    EXPECT_EQ(Texts::Get("menu.battle"), "Combat");
    // The text is borrowed from English and 2 takes its "other" form, while the decimal mark below
    // is the French table's own.
    EXPECT_EQ(Texts::Count("count.matches", 2), "2 matches");
    EXPECT_EQ(Texts::DecimalMark(), ",");
}

TEST_F(TextsTest, CountsOrdinalsAndValuesFollowTheLanguage) {
    ASSERT_EQ(LoadError(), "");
    Texts::Use("en");
    EXPECT_EQ(Texts::Count("count.matches", 1), "1 match");
    // In English only 1 takes the "one" form; 0 falls under "other", just as 3 does.
    EXPECT_EQ(Texts::Count("count.matches", 0), "0 matches");
    EXPECT_EQ(Texts::Count("count.matches", 3), "3 matches");
    EXPECT_EQ(Texts::Ordinal(2), "2nd");
    // 12 ends in 2 but is not "12nd": the teens take the "other" form.
    EXPECT_EQ(Texts::Ordinal(12), "12th");
    // A placeholder without a value stays in the text, braces included.
    EXPECT_EQ(Texts::Format("greeting", {{"who", "Rex"}}), "Hi Rex, {unknown} stays");
    Texts::Use("zh");
    // With the plural rule "none" a single text serves every number, so 1 reads the same as 3
    // would.
    EXPECT_EQ(Texts::Count("count.matches", 1), "1 场比赛");
    EXPECT_EQ(Texts::Ordinal(2), "第2名");
    // An id no table holds shows as itself and is remembered.
    EXPECT_EQ(Texts::Get("menu.nothing"), "menu.nothing");
    EXPECT_EQ(Texts::missing(), (std::set<std::string>{"menu.nothing"}));
    // Get shows an unknown id and goes on, whereas Require throws.
    EXPECT_THROW(Texts::Require("menu.nothing", "gamification.json: hints[0]"), Tavrin::TextsError);
    EXPECT_NO_THROW(Texts::Require("menu.battle", "gamification.json: hints[0]"));
}

TEST_F(TextsTest, TheFlagThenTheStoredChoiceThenTheLocaleThenChinese) {
    ASSERT_EQ(LoadError(), "");
    // The sources are tried in the order flag, stored choice, platform list, environment, and one
    // that names no loaded language is passed over. For LANGUAGE "fr_FR:en_GB" the first entry has
    // no table, so en_GB gives "en" before LANG is looked at. With the platform list de-DE, en-US,
    // German is skipped and "en" beats a Chinese LANG. When nothing fits, as with de_DE alone, the
    // result is "zh".
    const struct {
        const char* flag;
        const char* stored;
        std::map<std::string, std::string> env;
        std::vector<std::string> platform;
        const char* language;
    } cases[] = {
        {"en", "zh", {{"LANG", "zh_CN.UTF-8"}}, {}, "en"},
        {"", "en", {{"LANG", "zh_CN.UTF-8"}}, {}, "en"},
        {"", "", {{"LANG", "en_US.UTF-8"}}, {}, "en"},
        {"", "", {{"LANGUAGE", "fr_FR:en_GB"}, {"LANG", "zh_CN.UTF-8"}}, {}, "en"},
        {"", "", {{"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "en_US.UTF-8"}}, {}, "zh"},
        {"", "", {{"LC_MESSAGES", "en_AU"}, {"LANG", "C"}}, {}, "en"},
        {"", "", {{"LANG", "C.UTF-8"}}, {}, "zh"},
        {"", "", {{"LANG", "de_DE.UTF-8"}}, {}, "zh"},
        {"", "", {}, {}, "zh"},
        {"", "", {{"LANG", "zh_CN.UTF-8"}}, {"de-DE", "en-US"}, "en"},
        {"", "", {}, {"zh-Hans-CN", "en"}, "zh"},
        {"xx", "yy", {{"LANG", "en_US"}}, {}, "en"},
    };
    for (const auto& c : cases) {
        // Takes the place of the real environment, so the machine's own locale has no say. Like
        // getenv it returns null for a variable that is not set, and the pointer it gives stays
        // valid as long as the case does.
        const auto env = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Texts::Choose(c.flag, c.stored, env, c.platform), c.language)
            << c.flag << " / " << c.stored << " / " << (c.env.empty() ? "" : c.env.begin()->second);
    }
}

}  // namespace
