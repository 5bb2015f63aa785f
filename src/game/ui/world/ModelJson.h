#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/MeshBuilder.h"
#include "game/state/SettingsField.h"

namespace Tavrin {

/// Reading the model descriptions as strictly as the settings: colours as "#RRGGBB", vectors as arrays,
/// primitives as objects; a field that does not fit throws a SettingsError naming the file and the field.
class ModelJson {
  public:
    /// The part names a primitive may give, in CreaturePart order.
    static constexpr std::array<const char*, 7> kPartNames = {"body",    "head",     "leftarm", "rightarm",
                                                              "leftleg", "rightleg", "tail"};

    /// "#RRGGBB" or "#RRGGBBAA".
    static glm::vec4 Color(const SettingsField& field);
    /// The optional colour `name` of parent, or fallback when the file leaves it out.
    static glm::vec4 Color(const SettingsField& parent, const char* name, glm::vec4 fallback);
    /// The optional three numbers `name` of parent, each from min to max, or fallback when left out.
    static glm::vec3 Vec3(const SettingsField& parent, const char* name, glm::vec3 fallback, float min,
                          float max);
    /// {"shape", "center", "size", "rotation" (degrees), "color", "part", "pivot", "sides"}; the last four
    /// may be left out.
    static engine::PrimitiveDef Primitive(const SettingsField& value);
    /// The CreaturePart a part name stands for, as the number a mesh vertex carries; -1 for no part.
    static int Part(const std::string& name);
};

}  // namespace Tavrin
