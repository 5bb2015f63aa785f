#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "game/state/SettingsError.h"

namespace Tavrin {

/// A value inside a settings file that knows where it is, so that every failed read names the file and
/// the field: "game_settings_2.json: progression.data[3].targetPoint: expected an integer".
class SettingsField {
  public:
    /// Names, sprite names and titles are short; longer texts (the nickname list) say their own limit.
    static constexpr size_t kMaxTextLength = 256;

    SettingsField(const std::string& file, const nlohmann::json& value, std::string path = "");

    SettingsField operator[](const char* name) const;
    /// A field the file may leave out: none when absent; a present one is read as strictly as any other
    /// (null is not "absent").
    std::optional<SettingsField> Find(const char* name) const;
    SettingsField At(size_t index) const;

    /// Every number has a range: a value outside it is refused before anything is sized by it.
    int Int(int min, int max) const;
    float Float(float min, float max) const;
    bool Bool() const;
    /// A text of at most maxLength bytes.
    std::string String(size_t maxLength = kMaxTextLength) const;
    glm::vec3 Vec3(float min, float max) const;
    /// The elements of an array, each with its own path; from minCount to maxCount of them.
    std::vector<SettingsField> Elements(size_t minCount, size_t maxCount) const;
    /// The members of an object with their names, in name order; from minCount to maxCount of them.
    std::vector<std::pair<std::string, SettingsField>> Members(size_t minCount, size_t maxCount) const;
    template <size_t N>
    std::array<int, N> IntArray(int min, int max) const {
        std::array<int, N> out{};
        const std::vector<SettingsField> items = ExactElements(N);
        for (size_t i = 0; i < N; ++i) out[i] = items[i].Int(min, max);
        return out;
    }
    template <size_t N>
    std::array<float, N> FloatArray(float min, float max) const {
        std::array<float, N> out{};
        const std::vector<SettingsField> items = ExactElements(N);
        for (size_t i = 0; i < N; ++i) out[i] = items[i].Float(min, max);
        return out;
    }
    /// An enumerator written by name; names[i] is the enumerator of value i (empty names are skipped).
    template <typename E, size_t N>
    E Enum(const std::array<const char*, N>& names) const {
        return static_cast<E>(EnumIndex(names.data(), N));
    }

    /// Throws a SettingsError for this field.
    [[noreturn]] void Fail(const std::string& what) const;
    const std::string& path() const { return path_; }

  private:
    std::vector<SettingsField> ExactElements(size_t count) const;
    int EnumIndex(const char* const* names, size_t count) const;

    const std::string* file_;
    const nlohmann::json* value_;
    std::string path_;
};

}  // namespace Tavrin
