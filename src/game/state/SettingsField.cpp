/*
 * Reads typed values out of a parsed JSON tree and refuses whatever does not fit. Stepping into a
 * member or an element yields a new field that carries the longer path, and the typed reads check
 * kind and range before they convert. A failed check ends in Fail, which throws a SettingsError
 * built from the file name and that path. A field only points at the file name and the JSON value,
 * so both must outlive it.
 */
#include "game/state/SettingsField.h"

#include <cstdio>

namespace Tavrin {

SettingsField::SettingsField(const std::string& file, const nlohmann::json& value, std::string path)
    : file_(&file), value_(&value), path_(std::move(path)) {}

void SettingsField::Fail(const std::string& what) const {
    throw SettingsError(*file_ + ": " + (path_.empty() ? std::string("(top level)") : path_) + ": " + what);
}

// A parent of the wrong kind is reported under its own path, an absent member under the child's:
// with path "progression" and name "data" the message names "progression.data".
SettingsField SettingsField::operator[](const char* name) const {
    const std::string childPath = path_.empty() ? std::string(name) : path_ + "." + name;
    if (!value_->is_object()) Fail("expected an object");
    const auto found = value_->find(name);
    // The temporary field exists only to carry the child's path; Fail does not look at the value
    // it is given.
    if (found == value_->end()) SettingsField(*file_, *value_, childPath).Fail("missing");
    return SettingsField(*file_, *found, childPath);
}

std::optional<SettingsField> SettingsField::Find(const char* name) const {
    if (!value_->is_object()) Fail("expected an object");
    if (!value_->contains(name)) return std::nullopt;
    return (*this)[name];
}

SettingsField SettingsField::At(size_t index) const {
    if (!value_->is_array()) Fail("expected an array");
    const std::string childPath = path_ + "[" + std::to_string(index) + "]";
    if (index >= value_->size()) SettingsField(*file_, *value_, childPath).Fail("missing");
    return SettingsField(*file_, (*value_)[index], childPath);
}

namespace {
// %g drops trailing zeros, so a limit of 0.5 reads "0.5" where std::to_string would write
// "0.500000".
std::string Shown(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

int SettingsField::Int(int min, int max) const {
    const std::string range =
        "expected an integer from " + std::to_string(min) + " to " + std::to_string(max);
    // Must come before the signed read: 18446744073709551615 would turn into -1 there and slip
    // through a range that includes -1.
    if (value_->is_number_unsigned() && value_->get<uint64_t>() > static_cast<uint64_t>(max)) Fail(range);
    // A number written as 5.0 is a float to the parser and is refused.
    if (!value_->is_number_integer()) Fail("expected an integer");
    const auto wide = value_->get<int64_t>();
    if (wide < min || wide > max) Fail(range);
    return static_cast<int>(wide);
}

float SettingsField::Float(float min, float max) const {
    if (!value_->is_number()) Fail("expected a number");
    const double wide = value_->get<double>();
    // Compared as double, before narrowing could round a value onto the limit; the negated form
    // also refuses NaN.
    if (!(wide >= min && wide <= max)) Fail("expected a number from " + Shown(min) + " to " + Shown(max));
    return static_cast<float>(wide);
}

bool SettingsField::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

std::string SettingsField::String(size_t maxLength) const {
    if (!value_->is_string()) Fail("expected a text");
    const auto& text = value_->get_ref<const std::string&>();
    if (text.size() > maxLength) Fail("expected at most " + std::to_string(maxLength) + " bytes of text");
    return text;
}

glm::vec3 SettingsField::Vec3(float min, float max) const {
    const std::array<float, 3> xyz = FloatArray<3>(min, max);
    return {xyz[0], xyz[1], xyz[2]};
}

std::vector<SettingsField> SettingsField::Elements(size_t minCount, size_t maxCount) const {
    if (!value_->is_array()) Fail("expected an array");
    if (value_->size() < minCount) {
        Fail("expected at least " + std::to_string(minCount) + " entries, found " +
             std::to_string(value_->size()));
    }
    if (value_->size() > maxCount) {
        Fail("expected at most " + std::to_string(maxCount) + " entries, found " +
             std::to_string(value_->size()));
    }
    std::vector<SettingsField> items;
    items.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) items.push_back(At(i));
    return items;
}

std::vector<std::pair<std::string, SettingsField>> SettingsField::Members(size_t minCount,
                                                                          size_t maxCount) const {
    if (!value_->is_object()) Fail("expected an object");
    if (value_->size() < minCount || value_->size() > maxCount) {
        Fail("expected from " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
             " entries, found " + std::to_string(value_->size()));
    }
    std::vector<std::pair<std::string, SettingsField>> members;
    members.reserve(value_->size());
    for (const auto& [name, item] : value_->items()) members.emplace_back(name, (*this)[name.c_str()]);
    return members;
}

std::vector<SettingsField> SettingsField::ExactElements(size_t count) const {
    if (!value_->is_array()) Fail("expected an array");
    // Checked here so that the message gives the one exact count; Elements alone would say "at
    // least" or "at most".
    if (value_->size() != count) {
        Fail("expected " + std::to_string(count) + " entries, found " + std::to_string(value_->size()));
    }
    return Elements(count, count);
}

// Returns the position of the matching name, which Enum casts to the enumerator. A value that is
// not a string skips the search and fails with the same list of accepted names.
int SettingsField::EnumIndex(const char* const* names, size_t count) const {
    std::string known;
    if (value_->is_string()) {
        const std::string& text = value_->get_ref<const std::string&>();
        for (size_t i = 0; i < count; ++i) {
            if (names[i][0] != '\0' && text == names[i]) return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (names[i][0] == '\0') continue;
        known += known.empty() ? "" : ", ";
        known += names[i];
    }
    Fail("expected one of " + known);
}

}  // namespace Tavrin
