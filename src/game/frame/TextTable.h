#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Tavrin {

/// One language's texts by stable id, read from assets/texts/<language>.json and checked whole: a file that
/// does not parse or an entry of the wrong shape throws a TextsError naming the file and the id.
///
///     {"name": "English", "decimalMark": ".", "plural": "en",
///      "texts": {"menu.settings": "Settings", "count.matches": {"one": "{n} match", "other": "{n}
///      matches"}}}
///
/// A text with counted words holds one form per plural category of its language ("one", "two", "few",
/// "other"); "other" is always there. "{name}" in a text is replaced by the caller's value of that name.
class TextTable {
  public:
    /// The plural categories a language's rule picks from.
    enum class Category { One, Two, Few, Other };
    /// How a language picks the form of a counted word and of an ordinal.
    enum class PluralRule {
        English,  ///< one for 1, other for the rest; ordinals one/two/few/other (1st, 2nd, 3rd, 11th, 21st)
        None      ///< a single form for every count (Chinese)
    };

    std::string language;  ///< the file's stem: "zh", "en"
    std::string name;      ///< what the language calls itself, in that language
    std::string decimalMark = ".";
    PluralRule plural = PluralRule::English;

    static TextTable Load(const std::filesystem::path& file);
    static TextTable Read(const std::string& file, const nlohmann::json& root);

    bool Has(std::string_view id) const { return entries_.find(id) != entries_.end(); }
    /// The text of id in the form for category (the "other" form when it has no such form); nullptr when
    /// the table lacks id.
    const std::string* Find(std::string_view id, Category category = Category::Other) const;
    std::vector<std::string> Ids() const;
    /// Takes every id this table lacks from fallback; returns the ids taken.
    std::vector<std::string> FillFrom(const TextTable& fallback);

    Category CardinalOf(int64_t n) const;
    Category OrdinalOf(int64_t n) const;

  private:
    struct Forms {
        std::string one, two, few, other;
    };
    std::map<std::string, Forms, std::less<>> entries_;
};

}  // namespace Tavrin
