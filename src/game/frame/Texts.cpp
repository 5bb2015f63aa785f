/*
 * Serves the game's texts in the language in use, from tables shared by the whole program. The
 * tables are loaded from the default folder when first needed, or from another one by LoadFolder,
 * and are published only once they are complete. Get, Format, Count and Ordinal all reach a text
 * through Lookup, and Fill puts the caller's values into it. The generation counter rises with
 * each load and each change of language, so code that keeps finished texts can tell when they are
 * out of date.
 */
#include "game/frame/Texts.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/AssetFolder.h"
#include "engine/core/Log.h"
#include "game/frame/TextsError.h"

namespace Tavrin {

namespace {

struct State {
    std::map<std::string, TextTable> tables;
    std::string language = Texts::kDefault;
    uint32_t generation = 0;
    // Ids that were asked for and not found. Lookup logs an id only when it is new here, and
    // returns the string stored here in place of the text.
    std::set<std::string> missing;
    bool loaded = false;
};

// Being local to the function, the state is built at first use, whatever the order in which other
// static objects are initialised.
State& Shared() {
    static State state;
    return state;
}

// loaded is set only at the end of LoadFolder, so a load that threw is tried again at the next
// call. LoadFolder must not use the methods that call this one, or the two would call each other
// without end.
void EnsureLoaded() {
    if (!Shared().loaded) Texts::LoadFolder(Texts::DefaultFolder());
}

// "zh_CN.UTF-8", "en-US", "zh-Hans" -> "zh", "en"; "C" and "POSIX" name no language.
std::string LanguageOfTag(const std::string& tag) {
    std::string code;
    for (char c : tag) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code == "c" || code == "posix" ? std::string() : code;
}

}  // namespace

std::filesystem::path Texts::DefaultFolder() {
    return engine::AssetFolder::Root() / "texts";
}

void Texts::LoadFolder(const std::filesystem::path& folder) {
    std::map<std::string, TextTable> tables;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (error) throw TextsError(folder.string() + ": cannot read the text tables: " + error.message());
    // Directory order is unspecified; sorting makes the first file to be reported the same on
    // every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        TextTable table = TextTable::Load(file);
        tables.emplace(table.language, std::move(table));
    }
    for (const char* whole : {kFallback, kDefault})
        if (!tables.contains(whole))
            throw TextsError(std::string(whole) + ".json: missing in " + folder.string());
    // English and Chinese name the same ids: an id one lacks is a text the player would not read.
    const TextTable& en = tables.at(kFallback);
    const TextTable& zh = tables.at(kDefault);
    // Both directions are needed: the first pair finds ids that Chinese lacks, the second those
    // that English lacks.
    for (const auto& [a, b] : {std::pair{&en, &zh}, std::pair{&zh, &en}})
        for (const std::string& id : a->Ids())
            if (!b->Has(id)) throw TextsError(b->language + ".json: texts." + id + ": missing");
    for (auto& [language, table] : tables) {
        if (language == kFallback || language == kDefault) continue;
        const std::vector<std::string> taken = table.FillFrom(en);
        if (taken.empty()) continue;
        std::string list;
        for (const std::string& id : taken) list += (list.empty() ? "" : ", ") + id;
        engine::Log::Warning("texts: ", language, ".json lacks ", taken.size(),
                             " texts, shown in English: ", list);
    }
    // Shared state is touched only after the checks have passed, so a throw leaves the previous
    // tables in use. Replacing them ends the life of references obtained earlier from Get, Current
    // or DecimalMark.
    State& s = Shared();
    s.tables = std::move(tables);
    s.loaded = true;
    // Current looks the language up with at(), which throws for an absent key, so a language
    // without a table in the new folder gives way to the default.
    if (!s.tables.contains(s.language)) s.language = kDefault;
    ++s.generation;
}

std::vector<std::string> Texts::Languages() {
    EnsureLoaded();
    std::vector<std::string> languages{kDefault};
    for (const auto& entry : Shared().tables)
        if (entry.first != kDefault) languages.push_back(entry.first);
    return languages;
}

bool Texts::Has(const std::string& language) {
    EnsureLoaded();
    return Shared().tables.contains(language);
}

void Texts::Use(const std::string& language) {
    if (!Has(language) || Shared().language == language) return;
    Shared().language = language;
    ++Shared().generation;
}

const std::string& Texts::language() {
    EnsureLoaded();
    return Shared().language;
}

// Does not load the tables, so it stays 0 until something else has caused the first load.
uint32_t Texts::generation() {
    return Shared().generation;
}

std::string Texts::Choose(const std::string& flag, const std::string& stored,
                          const std::function<const char*(const char*)>& env,
                          const std::vector<std::string>& platform) {
    // The first known language wins: the flag, then the stored choice, then the system's. The
    // environment counts only when platform is empty; a platform list with no known language leads
    // straight to kDefault.
    if (Has(flag)) return flag;
    if (Has(stored)) return stored;
    const std::string local = platform.empty() ? FromLocale(env) : FirstKnown(platform);
    return local.empty() ? kDefault : local;
}

std::string Texts::FromLocale(const std::function<const char*(const char*)>& env) {
    // LANGUAGE is a list by preference ("en_GB:zh_CN"); the others are one locale each.
    std::vector<std::string> tags;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env(name);
        if (!value) continue;
        std::string list = value;
        size_t start = 0;
        // For "en_GB:zh_CN" this takes 0 to 5, then 6 to 11, and stops at 12. An empty value or a
        // colon at the end adds an empty tag, which FirstKnown skips.
        while (start <= list.size()) {
            const size_t end = std::min(list.find(':', start), list.size());
            tags.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    return FirstKnown(tags);
}

std::string Texts::FirstKnown(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        const std::string code = LanguageOfTag(tag);
        if (!code.empty() && Has(code)) return code;
    }
    return {};
}

const TextTable& Texts::Current() {
    EnsureLoaded();
    return Shared().tables.at(Shared().language);
}

// The result is never null: an unknown id comes back as its own text, so the gap shows on screen
// and the caller can go on. That string belongs to missing and lives until ClearMissing.
const std::string* Texts::Lookup(std::string_view id, TextTable::Category category) {
    const std::string* text = Current().Find(id, category);
    if (!text) {
        State& s = Shared();
        if (s.missing.emplace(id).second) engine::Log::Error("texts: no text has the id ", id);
        return &*s.missing.find(std::string(id));
    }
    return text;
}

const std::string& Texts::Get(std::string_view id) {
    return *Lookup(id, TextTable::Category::Other);
}

std::string Texts::Fill(const std::string& text, std::initializer_list<Arg> args) {
    if (args.size() == 0) return text;
    std::string out;
    out.reserve(text.size() + 16);
    size_t i = 0;
    // A single pass from left to right, in which inserted values are not searched again. With only
    // a = 3 given, "{a} of {b}" becomes "3 of {b}". A brace that is never closed ends the loop,
    // and the append below copies the rest unchanged.
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        if (open == std::string::npos) break;
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        const std::string_view name(text.data() + open + 1, close - open - 1);
        const auto arg =
            std::find_if(args.begin(), args.end(), [&](const Arg& a) { return a.first == name; });
        out.append(text, i, open - i);
        if (arg != args.end())
            out += arg->second;
        else
            out.append(text, open, close - open + 1);  // not ours: a brace the text means
        i = close + 1;
    }
    out.append(text, i, std::string::npos);
    return out;
}

std::string Texts::Format(std::string_view id, std::initializer_list<Arg> args) {
    return Fill(Get(id), args);
}

std::string Texts::Count(std::string_view id, int64_t n, std::initializer_list<Arg> args) {
    const std::string& form = *Lookup(id, Current().CardinalOf(n));
    // The caller's values go in first, and a {n} they do not name survives that pass for the
    // second one. In English, "{n} match" with n = 1 becomes "1 match", while n = 3 picks the
    // "other" form.
    std::string text = Fill(form, args);
    return Fill(text, {Arg{"n", std::to_string(n)}});
}

std::string Texts::Ordinal(int64_t n) {
    return Fill(*Lookup("rank.ordinal", Current().OrdinalOf(n)), {Arg{"n", std::to_string(n)}});
}

const std::string& Texts::DecimalMark() {
    return Current().decimalMark;
}

// Asks all tables, not just the current one, so an id that only one additional language defines
// does not count as known.
bool Texts::Known(std::string_view id) {
    EnsureLoaded();
    return std::all_of(Shared().tables.begin(), Shared().tables.end(),
                       [&](const auto& entry) { return entry.second.Has(id); });
}

void Texts::Require(const std::string& id, const std::string& where) {
    if (!Known(id)) throw TextsError(where + ": " + id + ": no text has this id");
}

const std::set<std::string>& Texts::missing() {
    return Shared().missing;
}

// Afterwards an id that is still unknown is logged again when next asked for. References that Get
// returned for unknown ids end here.
void Texts::ClearMissing() {
    Shared().missing.clear();
}

}  // namespace Tavrin
