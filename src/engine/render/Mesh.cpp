/*
 * Recomputes a mesh's bounds from its vertices and raises its version.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::MarkChanged() {
    boundingRadius_ = 0.0f;
    // Starting from a real vertex keeps the origin out of the box unless the vertices reach it.
    min_ = max_ = vertices.empty() ? glm::vec3(0.0f) : vertices.front().position;
    for (const MeshVertex& v : vertices) {
        boundingRadius_ = std::max(boundingRadius_, glm::length(v.position));
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
    ++version_;
}

}  // namespace engine
