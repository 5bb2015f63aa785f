#include "game/ui/world/ModelJson.h"

#include "game/ui/world/CreaturePart.h"

#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/RichText.h"

namespace Tavrin {

glm::vec4 ModelJson::Color(const std::string& hex) {
    glm::vec4 c(1.0f);
    if (!engine::RichText::ParseHexColor(hex, c))
        throw std::invalid_argument("colour \"" + hex + "\" is not #RRGGBB");
    return c;
}

glm::vec3 ModelJson::Vec3(const nlohmann::json& value, glm::vec3 fallback) {
    if (value.is_null()) return fallback;
    if (!value.is_array() || value.size() != 3) throw std::invalid_argument("a vector needs three numbers");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

engine::PrimitiveShape ModelJson::Shape(const std::string& name) {
    using engine::PrimitiveShape;
    if (name == "box") return PrimitiveShape::Box;
    if (name == "sphere") return PrimitiveShape::Sphere;
    if (name == "cylinder") return PrimitiveShape::Cylinder;
    if (name == "cone") return PrimitiveShape::Cone;
    if (name == "disc") return PrimitiveShape::Disc;
    if (name == "quad") return PrimitiveShape::Quad;
    if (name == "octahedron") return PrimitiveShape::Octahedron;
    throw std::invalid_argument("unknown shape \"" + name + "\"");
}

int ModelJson::Part(const std::string& name) {
    using P = CreaturePart;
    if (name == "body") return PartIndex(P::Body);
    if (name == "head") return PartIndex(P::Head);
    if (name == "leftarm") return PartIndex(P::LeftArm);
    if (name == "rightarm") return PartIndex(P::RightArm);
    if (name == "leftleg") return PartIndex(P::LeftLeg);
    if (name == "rightleg") return PartIndex(P::RightLeg);
    if (name == "tail") return PartIndex(P::Tail);
    throw std::invalid_argument("unknown part \"" + name + "\"");
}

engine::PrimitiveDef ModelJson::Primitive(const nlohmann::json& value) {
    engine::PrimitiveDef def;
    def.shape = Shape(value.at("shape").get<std::string>());
    def.center = Vec3(value.value("center", nlohmann::json()), glm::vec3(0.0f));
    def.size = Vec3(value.value("size", nlohmann::json()), glm::vec3(1.0f));
    def.rotation = glm::quat(glm::radians(Vec3(value.value("rotation", nlohmann::json()), glm::vec3(0.0f))));
    def.color = Color(value.value("color", std::string("#FFFFFF")));
    def.part = Part(value.value("part", std::string("body")));
    def.pivot = Vec3(value.value("pivot", nlohmann::json()), def.center);
    def.sides = value.value("sides", 8);
    return def;
}

}  // namespace Tavrin
