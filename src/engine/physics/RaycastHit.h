#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;

/// One hit of a ray or sphere cast.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};   ///< world point of contact
    glm::vec3 normal{0.f};  ///< surface normal at the point, facing the caster
    float distance = 0.f;   ///< along the cast direction, from the origin
};

/// Whether a query sees trigger colliders. Casts see them unless told otherwise, as the game's rules expect.
enum class QueryTriggers { Collide, Ignore };

}  // namespace engine
