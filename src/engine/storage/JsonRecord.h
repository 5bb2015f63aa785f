#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// Records stored as JSON text whose member names are the record's field names. Nothing here throws: text
/// that does not parse, or does not fit the record, gives std::nullopt.
class JsonRecord {
  public:
    /// The parsed text, or nullopt when it is not JSON.
    static std::optional<nlohmann::json> Parse(const std::string& text);
    /// Compact JSON text; text that is not valid UTF-8 is written with replacement characters.
    static std::string Write(const nlohmann::json& value);

    /// The record read through its from_json, or nullopt when the text is not JSON or lacks a field.
    template <typename T>
    static std::optional<T> Read(const std::string& text) {
        const std::optional<nlohmann::json> json = Parse(text);
        if (!json) return std::nullopt;
        try {
            return json->get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }

    /// The record written through its to_json.
    template <typename T>
    static std::string WriteRecord(const T& record) {
        return Write(nlohmann::json(record));
    }
};

}  // namespace engine
