/*
 * Summarises an analytics file that holds one JSON object per line. Print loads the whole text,
 * walks it once to count names and keep the newest raw lines, and writes the result after the
 * walk. A missing file counts as having no events and returns 0, a failed read returns 1, and bad
 * lines only cause warnings.
 */
#include "game/services/AnalyticsLog.h"

#include <deque>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/RegularFile.h"

namespace Tavrin {
namespace {
// Design events are counted by their name; the other kinds by the kind.
std::string EventName(const nlohmann::json& event) {
    // A name that is not a string falls through to kind; an empty result tells Print to skip the
    // line.
    const auto name = event.find("name");
    if (name != event.end() && name->is_string()) return name->get<std::string>();
    const auto kind = event.find("kind");
    return kind != event.end() && kind->is_string() ? kind->get<std::string>() : std::string();
}
}  // namespace

int AnalyticsLog::Print(const std::filesystem::path& file, int last, std::ostream& out, std::ostream& err) {
    engine::RegularFile log = engine::RegularFile::Open(file, engine::RegularFile::Mode::Read);
    if (log.missing()) {
        out << "no analytics events in " << file.string() << '\n';
        return 0;
    }
    const std::optional<std::string> text = log.ReadAll();
    if (!text) {
        err << "grumbo: cannot read " << file.string() << ": " << log.error() << '\n';
        return 1;
    }
    std::istringstream in(*text);
    std::map<std::string, long> counts;
    std::deque<std::string> newest;
    std::string line;
    long lineNumber = 0;
    while (std::getline(in, line)) {
        // Counted before the blank check, so warnings give the line's real position in the file.
        ++lineNumber;
        if (line.empty()) continue;
        // With exceptions off, broken JSON gives a discarded value, which is_object rejects like
        // any non-object.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        const std::string name = event.is_object() ? EventName(event) : std::string();
        if (name.empty()) {
            // A line cut short by a kill is the usual cause; the rest of the file is still good.
            err << "grumbo: " << file.string() << ':' << lineNumber << ": not an analytics event, skipped\n";
            continue;
        }
        ++counts[name];
        if (last <= 0) continue;
        newest.push_back(line);
        // With last at 2, a third event makes the size 3 and the oldest is dropped.
        if (static_cast<int>(newest.size()) > last) newest.pop_front();
    }
    out << "events by name:\n";
    for (const auto& [name, count] : counts) out << "  " << count << ' ' << name << '\n';
    if (last > 0) {
        out << "last " << newest.size() << " events:\n";
        for (const std::string& event : newest) out << "  " << event << '\n';
    }
    return 0;
}

}  // namespace Tavrin
