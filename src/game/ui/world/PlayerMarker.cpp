#include "game/ui/world/PlayerMarker.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace Tavrin {

std::shared_ptr<engine::Mesh> PlayerMarker::BuildMesh() {
    engine::MeshBuilder mb;
    // The ring is a band of flat segments, each a little longer than its share so that none shows a gap.
    constexpr int kSegments = 36;
    const auto band = [&](float radius, float width, float y, glm::vec4 color) {
        const float length = 2.0f * radius * std::tan(3.14159265f / kSegments) * 1.08f;
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSegments;
            mb.Add({.shape = engine::PrimitiveShape::Quad,
                    .center = {std::sin(a) * radius, y, std::cos(a) * radius},
                    .size = {length, 1.0f, width},
                    .rotation = glm::angleAxis(a, glm::vec3(0, 1, 0)),
                    .color = color});
        }
    };
    const glm::vec4 rim(0.02f, 0.1f, 0.16f, 1.0f);
    band(0.5f, 0.16f, 0.0f, rim);
    band(0.5f, 0.1f, 0.004f, kColor);
    // The arrow points the way the character faces: a broad head just outside the ring, with a dark rim.
    mb.Add({.shape = engine::PrimitiveShape::Disc,
            .center = {0.0f, 0.0f, 0.74f},
            .size = {0.74f, 1.0f, 0.76f},
            .color = rim,
            .sides = 3});
    mb.Add({.shape = engine::PrimitiveShape::Disc,
            .center = {0.0f, 0.004f, 0.75f},
            .size = {0.56f, 1.0f, 0.6f},
            .color = kColor,
            .sides = 3});
    return mb.Build();
}

void PlayerMarker::LateUpdate() {
    engine::Transform* parent = transform().parent();
    // Flat on the ground whatever height the character's root rides at.
    if (parent) {
        const glm::vec3 at = transform().localPosition();
        transform().SetLocalPosition(glm::vec3(at.x, kLift - parent->position().y, at.z));
    }
    engine::Transform* body = body_.Of(parent);
    if (!body || body->childCount() == 0) return;
    engine::Transform& model = *body->GetChild(0);
    const auto* shown = model.gameObject().GetComponent<engine::MeshRenderer>();
    if (!shown || !shown->mesh) return;
    const glm::vec3 lo = shown->mesh->boundsMin(), hi = shown->mesh->boundsMax();
    const float footprint =
        std::max({-lo.x, hi.x, -lo.z, hi.z}) * std::max(model.localScale().x, model.localScale().z);
    if (footprint == fitted_) return;
    fitted_ = footprint;
    const float across = std::max(1.0f, 2.0f * footprint + 0.5f);
    transform().SetLocalScale(glm::vec3(across, 1.0f, across));
}

}  // namespace Tavrin
