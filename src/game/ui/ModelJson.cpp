/*
 * Turns the JSON description of a model's building block into an engine primitive: Primitive reads
 * one object and hands its fields to the helpers for colours, vectors, shapes and parts. Only the
 * shape is required. Unknown names, bad colours and vectors of the wrong length throw
 * std::invalid_argument, while a missing shape or a mistyped field throws the JSON library's own
 * exception.
 */
#include "game/ui/ModelJson.h"

#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

namespace Tavrin {

glm::vec4 ModelJson::Color(const std::string& hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#')
        throw std::invalid_argument("colour \"" + hex + "\" is not #RRGGBB");
    // Alpha stays 1 when the text has no fourth pair.
    glm::vec4 c(1.0f);
    // Each pair starts one past i, behind the '#': in "#FF8000", i = 2 reads "80", so c[1] becomes
    // 128 / 255, about 0.5.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const std::string pair = hex.substr(i + 1, 2);
        // std::stoi alone would accept a sign, a space or a valid first digit before a bad one.
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw std::invalid_argument("colour \"" + hex + "\" is not #RRGGBB");
        c[static_cast<int>(i / 2)] = static_cast<float>(std::stoi(pair, nullptr, 16)) / 255.0f;
    }
    return c;
}

glm::vec3 ModelJson::Vec3(const nlohmann::json& value, glm::vec3 fallback) {
    // Primitive passes null for an absent key, so null means the default and not an error.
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

engine::MeshPart ModelJson::Part(const std::string& name) {
    using engine::MeshPart;
    if (name == "body") return MeshPart::Body;
    if (name == "head") return MeshPart::Head;
    if (name == "leftarm") return MeshPart::LeftArm;
    if (name == "rightarm") return MeshPart::RightArm;
    if (name == "leftleg") return MeshPart::LeftLeg;
    if (name == "rightleg") return MeshPart::RightLeg;
    if (name == "tail") return MeshPart::Tail;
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
    // Needs def.center already read: without a pivot of its own, the block turns about its centre.
    def.pivot = Vec3(value.value("pivot", nlohmann::json()), def.center);
    def.sides = value.value("sides", 8);
    return def;
}

}  // namespace Tavrin
