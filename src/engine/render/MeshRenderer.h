#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Draws a mesh with a material at its object's transform while the object is active. Renderers that share a
/// mesh and a material are drawn together in one instanced call.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh_, std::shared_ptr<Material> material_)
        : mesh(std::move(mesh_)), material(std::move(material_)) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    /// Multiplies the vertex colours (and sets the alpha of see-through materials).
    glm::vec4 tint{1.0f};
    /// Motion of the parts, written by an Animator: x = motion, y = normalised time, z = weight.
    glm::vec4 animation{0.0f};
    /// A simpler mesh drawn instead beyond lodDistance from the camera (the many small creatures far off).
    std::shared_ptr<Mesh> lodMesh;
    float lodDistance = 0.0f;
    /// A scale on the drawn model only, about its origin (a pop or a squash that leaves colliders alone).
    float drawScale = 1.0f;
    /// Radius of the soft shadow under the object on the ground; 0 for none.
    float shadowRadius = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int registryIndex = -1;
};

}  // namespace engine
