#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/MeshBuilder.h"

namespace Tavrin {

/// Reading the model descriptions: colours as "#RRGGBB", vectors as arrays, primitives as objects.
class ModelJson {
  public:
    /// "#RRGGBB" or "#RRGGBBAA"; throws std::invalid_argument for anything else.
    static glm::vec4 Color(const std::string& hex);
    static glm::vec3 Vec3(const nlohmann::json& value, glm::vec3 fallback);
    /// {"shape", "center", "size", "rotation" (degrees), "color", "part", "pivot", "sides"}.
    static engine::PrimitiveDef Primitive(const nlohmann::json& value);
    static engine::PrimitiveShape Shape(const std::string& name);
    /// The CreaturePart a part name stands for, as the number a mesh vertex carries.
    static int Part(const std::string& name);
};

}  // namespace Tavrin
