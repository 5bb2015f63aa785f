#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/frame/TextTable.h"

namespace Tavrin {

/// The texts the player reads, in the language in use. Code names a text by its id; the tables of
/// assets/texts hold the words. English and Chinese are whole (an id one of them lacks stops start-up); any
/// other table takes what it lacks from English, with one warning listing the ids.
class Texts {
  public:
    /// One named value put into a text's "{name}".
    using Arg = std::pair<std::string_view, std::string>;
    static constexpr const char* kFallback = "en";
    static constexpr const char* kDefault = "zh";
    /// The stored key of the player's choice in Settings.
    static constexpr const char* kLanguageKey = "Language";

    /// assets/texts of the game's data.
    static std::filesystem::path DefaultFolder();
    /// Reads and checks every table of folder (throws TextsError naming the file and the id) and keeps
    /// the language in use when the new tables have it, else the default.
    static void LoadFolder(const std::filesystem::path& folder);

    /// The languages with a table, the default first.
    static std::vector<std::string> Languages();
    static bool Has(const std::string& language);
    /// Switches every text to language (a table's name); an unknown one is ignored. Bumps generation().
    static void Use(const std::string& language);
    static const std::string& language();
    /// Changes each time the language does, so that what shows a text can tell it is stale.
    static uint32_t generation();

    /// The language for this run: the command line's, else the player's stored choice, else the first of
    /// the platform's languages (a browser's) or, without those, of the locale's that has a table, else the
    /// default. env reads an environment variable.
    static std::string Choose(const std::string& flag, const std::string& stored,
                              const std::function<const char*(const char*)>& env,
                              const std::vector<std::string>& platform = {});
    /// The language of the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order), or empty.
    static std::string FromLocale(const std::function<const char*(const char*)>& env);
    /// The first of a list of language tags ("en-US", "zh_CN.UTF-8") that has a table, or empty.
    static std::string FirstKnown(const std::vector<std::string>& tags);

    /// The text of id; an unknown id gives the id itself and is remembered in missing().
    static const std::string& Get(std::string_view id);
    /// The text of id with its "{name}"s filled.
    static std::string Format(std::string_view id, std::initializer_list<Arg> args);
    /// The form of id for the count n ("{n} matches"), "{n}" and the other names filled.
    static std::string Count(std::string_view id, int64_t n, std::initializer_list<Arg> args = {});
    /// A place as the language writes it, by its ordinal rule ("1st" in English).
    static std::string Ordinal(int64_t n);
    /// The mark between whole and fraction in amounts ("12.34K").
    static const std::string& DecimalMark();
    /// True when every language's table holds id.
    static bool Known(std::string_view id);
    /// Throws TextsError naming where unless every table holds id (ids the settings files name).
    static void Require(const std::string& id, const std::string& where);
    /// The ids asked for that no table holds, since the last ClearMissing.
    static const std::set<std::string>& missing();
    static void ClearMissing();

  private:
    static std::string Fill(const std::string& text, std::initializer_list<Arg> args);
    static const TextTable& Current();
    static const std::string* Lookup(std::string_view id, TextTable::Category category);
};

}  // namespace Tavrin
