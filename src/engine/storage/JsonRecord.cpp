#include "engine/storage/JsonRecord.h"

namespace engine {

std::optional<nlohmann::json> JsonRecord::Parse(const std::string& text) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

std::string JsonRecord::Write(const nlohmann::json& value) {
    // The default handler throws on invalid UTF-8, which would lose the whole record.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
