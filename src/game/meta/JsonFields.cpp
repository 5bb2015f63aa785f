/*
 * Reads integer members from parsed JSON without converting other kinds: the name lookup feeds the
 * 64-bit read, and the 32-bit read narrows that result after a range check. On failure the
 * caller's variable keeps the value it had.
 */
#include "game/meta/JsonFields.h"

#include <limits>

namespace Tavrin {

namespace {

const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

bool JsonFields::ReadInt(const nlohmann::json& object, const char* name, int& out) {
    int64_t value = 0;
    if (!ReadLong(object, name, value)) return false;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool JsonFields::ReadLong(const nlohmann::json& object, const char* name, int64_t& out) {
    const nlohmann::json* member = Member(object, name);
    if (member == nullptr || !member->is_number_integer()) return false;
    // An unsigned value above INT64_MAX, such as 9223372036854775808, would turn negative in the
    // conversion below.
    if (member->is_number_unsigned() &&
        member->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return false;
    }
    out = member->get<int64_t>();
    return true;
}

}  // namespace Tavrin
