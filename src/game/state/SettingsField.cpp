#include "game/state/SettingsField.h"

#include <cmath>
#include <limits>

namespace Tavrin {

SettingsField::SettingsField(const std::string& file, const nlohmann::json& value, std::string path)
    : file_(&file), value_(&value), path_(std::move(path)) {}

void SettingsField::Fail(const std::string& what) const {
    throw SettingsError(*file_ + ": " + (path_.empty() ? std::string("(top level)") : path_) + ": " + what);
}

SettingsField SettingsField::operator[](const char* name) const {
    const std::string childPath = path_.empty() ? std::string(name) : path_ + "." + name;
    if (!value_->is_object()) Fail("expected an object");
    const auto found = value_->find(name);
    if (found == value_->end()) SettingsField(*file_, *value_, childPath).Fail("missing");
    return SettingsField(*file_, *found, childPath);
}

SettingsField SettingsField::At(size_t index) const {
    if (!value_->is_array()) Fail("expected an array");
    const std::string childPath = path_ + "[" + std::to_string(index) + "]";
    if (index >= value_->size()) SettingsField(*file_, *value_, childPath).Fail("missing");
    return SettingsField(*file_, (*value_)[index], childPath);
}

int SettingsField::Int() const {
    if (value_->is_number_integer()) {
        const auto wide = value_->get<int64_t>();
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()) {
            return static_cast<int>(wide);
        }
        Fail("integer out of range");
    }
    if (value_->is_number_unsigned()) Fail("integer out of range");
    Fail("expected an integer");
}

float SettingsField::Float() const {
    if (!value_->is_number()) Fail("expected a number");
    const double wide = value_->get<double>();
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max())
        Fail("number out of range");
    return static_cast<float>(wide);
}

bool SettingsField::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

std::string SettingsField::String() const {
    if (!value_->is_string()) Fail("expected a text");
    return value_->get<std::string>();
}

glm::vec3 SettingsField::Vec3() const {
    const std::array<float, 3> xyz = FloatArray<3>();
    return {xyz[0], xyz[1], xyz[2]};
}

std::vector<SettingsField> SettingsField::Elements(size_t minCount) const {
    if (!value_->is_array()) Fail("expected an array");
    if (value_->size() < minCount) {
        Fail("expected at least " + std::to_string(minCount) + " entries, found " +
             std::to_string(value_->size()));
    }
    std::vector<SettingsField> items;
    items.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) items.push_back(At(i));
    return items;
}

std::vector<SettingsField> SettingsField::ExactElements(size_t count) const {
    if (!value_->is_array()) Fail("expected an array");
    if (value_->size() != count) {
        Fail("expected " + std::to_string(count) + " entries, found " + std::to_string(value_->size()));
    }
    return Elements(count);
}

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
