#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveShape { Box, Sphere, Cylinder, Cone, Disc, Quad, Octahedron };

/// Where a primitive goes in the model: its centre, size (the unit shape is 1 across), turn, colour and part.
struct PrimitiveDef {
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 color{1.0f};
    /// The part of the model the motions move it with (MotionTable's limb rows); 0 the body.
    int part = 0;
    glm::vec3 pivot{0.0f};
    /// Sides around (spheres, cylinders, cones, discs); spheres use half as many rings.
    int sides = 8;
};

/// Builds flat-shaded low-poly meshes from primitives; every face is wound and lit outward.
class MeshBuilder {
  public:
    MeshBuilder& Add(const PrimitiveDef& def);
    std::size_t triangleCount() const { return mesh_->vertices.size() / 3; }
    /// Hands the mesh over; the builder starts a new one.
    std::shared_ptr<Mesh> Build();

    static uint32_t PackColor(const glm::vec4& color);

  private:
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::mat4& m, glm::vec3 outwardFrom,
                  const PrimitiveDef& def);

    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

}  // namespace engine
