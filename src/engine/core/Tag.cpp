#include "engine/core/Tag.h"

#include <deque>
#include <ostream>
#include <unordered_map>

namespace engine {

namespace {

struct TagTable {
    // A deque keeps every name where it is as the table grows, so the index's keys stay valid.
    std::deque<std::string> names{"Untagged"};
    std::unordered_map<std::string_view, uint32_t> index{{names.front(), 0}};
};

TagTable& Table() {
    static TagTable table;
    return table;
}

}  // namespace

uint32_t Tag::Intern(std::string_view name) {
    TagTable& table = Table();
    if (const auto found = table.index.find(name); found != table.index.end()) return found->second;
    const auto id = static_cast<uint32_t>(table.names.size());
    table.index.emplace(table.names.emplace_back(name), id);
    return id;
}

const std::string& Tag::str() const {
    return Table().names[id_];
}

std::ostream& operator<<(std::ostream& out, Tag tag) {
    return out << tag.str();
}

}  // namespace engine
