/*
 * Keeps a material's draw settings and its named floats and colours. The constructor derives
 * queue, blending and depth writing from the shading; setters overwrite a property or append it,
 * and getters return the fallback when the name is absent.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {
// A template so that it serves both value types, and const and non-const lists alike. The linear
// scan compares the view directly, without building a string.
template <typename V>
auto Lookup(V& list, std::string_view key) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == key) return it;
    return list.end();
}
}  // namespace

Material::Material(std::string name_, Shading shading_) : name(std::move(name_)), shading(shading_) {
    // Lit and Unlit keep the header's opaque defaults. Assigning shading later does not redo this
    // choice.
    if (shading == Shading::GroundOverlay) {
        renderQueue = RenderQueueOrder::GroundOverlay;
        transparent = true;
        depthWrite = false;
    } else if (shading == Shading::BlobShadow) {
        renderQueue = RenderQueueOrder::Shadow;
        transparent = true;
        depthWrite = false;
    }
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto it = Lookup(floats_, property); it != floats_.end())
        it->second = value;
    else
        floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = Lookup(floats_, property);
    return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view property) const {
    return Lookup(floats_, property) != floats_.end();
}

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    if (auto it = Lookup(colors_, property); it != colors_.end())
        it->second = value;
    else
        colors_.emplace_back(std::string(property), value);
}

glm::vec4 Material::GetColor(std::string_view property, const glm::vec4& fallback) const {
    auto it = Lookup(colors_, property);
    return it == colors_.end() ? fallback : it->second;
}

}  // namespace engine
