#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace Tavrin {

/// Strict member reads for stored records: a member that is missing or of the wrong kind fails the read
/// instead of being converted (a stored true is not a level of 1).
class JsonFields {
  public:
    static bool ReadInt(const nlohmann::json& object, const char* name, int& out);
    static bool ReadLong(const nlohmann::json& object, const char* name, int64_t& out);
};

}  // namespace Tavrin
