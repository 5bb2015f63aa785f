#include "game/ui/world/RingWall.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/arena/BattleRoyale.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

std::shared_ptr<engine::Mesh> RingWall::BuildMesh() {
    constexpr int kSegments = 96;
    // Sides of a polygon around the unit circle meet at their corners: no overlap, no gap.
    const float length = 2.0f * std::tan(3.14159265f / kSegments);
    engine::MeshBuilder mb;
    const auto band = [&](float bottom, float height, float alpha) {
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / kSegments;
            const glm::quat around = glm::angleAxis(a, glm::vec3(0, 1, 0));
            // Upright quads, one facing in and one facing out.
            for (const float side : {1.5707964f, -1.5707964f})
                mb.Add({.shape = engine::PrimitiveShape::Quad,
                        .center = {std::sin(a), bottom + 0.5f * height, std::cos(a)},
                        .size = {length, 1.0f, height},
                        .rotation = around * glm::angleAxis(side, glm::vec3(1, 0, 0)),
                        .color = {1.0f, 1.0f, 1.0f, alpha}});
        }
    };
    band(0.0f, 0.6f, 0.95f);
    band(0.6f, 0.8f, 0.6f);
    band(1.4f, 1.0f, 0.25f);
    return mb.Build();
}

void RingWall::LateUpdate() {
    if (!ring_) ring_ = gameObject().GetComponentInParent<BattleRoyale>();
    if (!renderer_) renderer_ = gameObject().GetComponent<engine::MeshRenderer>();
    if (!ring_) return;
    // Where the safe ground ends: the outline lies just outside it.
    const float r = ring_->radius();
    // It throbs, taller and stronger, then lower and fainter, so it reads as a danger from across the field.
    const float pulse = 0.5f + 0.5f * std::sin(6.2831853f * kPulseHz * engine::Time::time);
    transform().SetLocalScale(glm::vec3(r, 1.0f + 0.35f * pulse, r));
    const ModelLibrary& lib = ModelLibrary::Instance();
    if (environment_ != lib.currentEnvironment()) {
        environment_ = lib.currentEnvironment();
        if (const EnvironmentLook* look = lib.Environment(environment_)) color_ = look->ring;
    }
    if (renderer_) renderer_->tint = glm::vec4(glm::vec3(color_), color_.a * (0.7f + 0.3f * pulse));
}

}  // namespace Tavrin
