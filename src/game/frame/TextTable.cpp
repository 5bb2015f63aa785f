/*
 * Reads one language's JSON file into a table of texts and answers lookups by id and plural
 * category. Load checks the size, parses the file and hands the tree to Read, which checks its
 * shape and builds the entries; a failed check throws, so no half-read table is returned. For a
 * counted word or a rank, the caller gets the category from CardinalOf or OrdinalOf and passes it
 * to Find. FillFrom completes a table with the entries of another.
 */
#include "game/frame/TextTable.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/frame/TextsError.h"

namespace Tavrin {

namespace {

// Far beyond any real text or table: a runaway entry or file is refused rather than drawn.
constexpr size_t kMaxTextBytes = 4096;
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// file and id serve only the error message. The limit counts UTF-8 bytes, not characters: at three
// bytes each, 1365 Chinese characters still fit into 4096.
std::string ReadText(const std::string& file, const std::string& id, const nlohmann::json& value) {
    if (!value.is_string()) throw TextsError(file + ": texts." + id + ": expected a text");
    std::string text = value.get<std::string>();
    if (text.size() > kMaxTextBytes)
        throw TextsError(file + ": texts." + id + ": longer than " + std::to_string(kMaxTextBytes) +
                         " bytes");
    return text;
}

}  // namespace

TextTable TextTable::Load(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::error_code noSize;
    // On failure file_size returns the largest uintmax_t, which would look like a huge file. The
    // noSize test skips that case, so that a missing file is reported by the open below.
    if (std::filesystem::file_size(file, noSize) > kMaxFileBytes && !noSize)
        throw TextsError(name + ": more than " + std::to_string(kMaxFileBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TextsError(name + ": cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& error) {
        throw TextsError(name + ": not valid JSON: " + error.what());
    }
    TextTable table = Read(name, root);
    // Set here because Read does not fill it in: "zh.json" gives "zh". A table made by Read alone
    // has an empty language.
    table.language = file.stem().string();
    return table;
}

TextTable TextTable::Read(const std::string& file, const nlohmann::json& root) {
    if (!root.is_object()) throw TextsError(file + ": expected an object");
    TextTable table;
    const auto field = [&](const char* key) -> const nlohmann::json& {
        const auto it = root.find(key);
        if (it == root.end()) throw TextsError(file + ": " + key + ": missing");
        return *it;
    };
    table.name = ReadText(file, "name", field("name"));
    table.decimalMark = ReadText(file, "decimalMark", field("decimalMark"));
    if (table.decimalMark.empty()) throw TextsError(file + ": decimalMark: must not be empty");
    const nlohmann::json& plural = field("plural");
    // A JSON value that is not a string equals neither literal, so a number or an object ends in
    // the same error.
    if (plural == "en")
        table.plural = PluralRule::English;
    else if (plural == "none")
        table.plural = PluralRule::None;
    else
        throw TextsError(file + ": plural: expected \"en\" or \"none\"");
    const nlohmann::json& texts = field("texts");
    if (!texts.is_object()) throw TextsError(file + ": texts: expected an object");
    for (const auto& [id, value] : texts.items()) {
        Forms forms;
        if (value.is_object()) {
            for (const auto& [category, form] : value.items()) {
                // slot points at the member of forms that the category names. An unknown category
                // leaves it null and throws, so a misspelt one is not lost silently.
                std::string* slot = category == "one"     ? &forms.one
                                    : category == "two"   ? &forms.two
                                    : category == "few"   ? &forms.few
                                    : category == "other" ? &forms.other
                                                          : nullptr;
                if (!slot)
                    throw TextsError(file + ": texts." + id + "." + category +
                                     ": expected one, two, few or other");
                *slot = ReadText(file, id + "." + category, form);
            }
            if (!value.contains("other")) throw TextsError(file + ": texts." + id + ".other: missing");
        } else {
            // A plain text fills only this form; Find falls back to it for the other categories.
            forms.other = ReadText(file, id, value);
        }
        table.entries_.emplace(id, std::move(forms));
    }
    return table;
}

const std::string* TextTable::Find(std::string_view id, Category category) const {
    const auto it = entries_.find(id);
    if (it == entries_.end()) return nullptr;
    const Forms& f = it->second;
    const std::string* form = category == Category::One   ? &f.one
                              : category == Category::Two ? &f.two
                              : category == Category::Few ? &f.few
                                                          : &f.other;
    // A form the entry does not have is an empty string, so missing and empty forms are treated
    // alike. The pointer leads into the map and stays valid while the entry lives, even when
    // FillFrom adds others.
    return form->empty() ? &f.other : form;
}

std::vector<std::string> TextTable::Ids() const {
    std::vector<std::string> ids;
    ids.reserve(entries_.size());
    for (const auto& entry : entries_) ids.push_back(entry.first);
    return ids;
}

std::vector<std::string> TextTable::FillFrom(const TextTable& fallback) {
    std::vector<std::string> taken;
    for (const auto& [id, forms] : fallback.entries_) {
        // emplace leaves an existing entry alone and reports false, so the table's own texts win
        // and only ids it lacked are listed.
        if (entries_.emplace(id, forms).second) taken.push_back(id);
    }
    return taken;
}

TextTable::Category TextTable::CardinalOf(int64_t n) const {
    if (plural == PluralRule::None) return Category::Other;
    return n == 1 ? Category::One : Category::Other;
}

TextTable::Category TextTable::OrdinalOf(int64_t n) const {
    if (plural == PluralRule::None) return Category::Other;
    // The last two digits single out 11, 12 and 13: 21 has ten = 1 and hundred = 21, giving One,
    // but 111 has ten = 1 and hundred = 11, giving Other.
    const int64_t ten = n % 10, hundred = n % 100;
    if (ten == 1 && hundred != 11) return Category::One;
    if (ten == 2 && hundred != 12) return Category::Two;
    if (ten == 3 && hundred != 13) return Category::Few;
    return Category::Other;
}

}  // namespace Tavrin
