/*
 * Converts fields of a model description into colours, vectors and engine primitives, giving
 * numbers their allowed range as they are read. Primitive handles a whole object and leans on the
 * Color and Vec3 helpers, whose overloads with a fallback cover fields that may be absent.
 */
#include "game/ui/world/ModelJson.h"

#include "game/ui/world/CreaturePart.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/RichText.h"

namespace Tavrin {
namespace {
// Far beyond any model: a typo of a few digits is refused rather than drawn across the sky.
constexpr float kMaxExtent = 100.0f;
constexpr int kMaxSides = 64;

// Must stay in the order of engine::PrimitiveShape, since a name's position selects the shape.
constexpr std::array<const char*, 7> kShapeNames = {"box",  "sphere", "cylinder",  "cone",
                                                    "disc", "quad",   "octahedron"};
}  // namespace

glm::vec4 ModelJson::Color(const SettingsField& field) {
    glm::vec4 c(1.0f);
    if (!engine::RichText::ParseHexColor(field.String(), c)) field.Fail("expected a colour #RRGGBB");
    return c;
}

glm::vec4 ModelJson::Color(const SettingsField& parent, const char* name, glm::vec4 fallback) {
    const std::optional<SettingsField> field = parent.Find(name);
    return field ? Color(*field) : fallback;
}

glm::vec3 ModelJson::Vec3(const SettingsField& parent, const char* name, glm::vec3 fallback, float min,
                          float max) {
    const std::optional<SettingsField> field = parent.Find(name);
    return field ? field->Vec3(min, max) : fallback;
}

// Matching is exact, so "Head" gives -1 while "head" gives 1.
int ModelJson::Part(const std::string& name) {
    for (size_t i = 0; i < kPartNames.size(); ++i)
        if (name == kPartNames[i]) return static_cast<int>(i);
    return -1;
}

engine::PrimitiveDef ModelJson::Primitive(const SettingsField& value) {
    engine::PrimitiveDef def;
    def.shape = value["shape"].Enum<engine::PrimitiveShape>(kShapeNames);
    def.center = value["center"].Vec3(-kMaxExtent, kMaxExtent);
    def.size = value["size"].Vec3(0.0f, kMaxExtent);
    def.rotation = glm::quat(glm::radians(Vec3(value, "rotation", glm::vec3(0.0f), -360.0f, 360.0f)));
    def.color = Color(value["color"]);
    def.part =
        PartIndex(value.Find("part") ? value["part"].Enum<CreaturePart>(kPartNames) : CreaturePart::Body);
    // Falls back to the centre read above, so a primitive without a pivot turns about its own
    // middle; center must therefore be read first.
    def.pivot = Vec3(value, "pivot", def.center, -kMaxExtent, kMaxExtent);
    def.sides = value.Find("sides") ? value["sides"].Int(3, kMaxSides) : 8;
    return def;
}

}  // namespace Tavrin
