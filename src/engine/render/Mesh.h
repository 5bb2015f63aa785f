#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// One corner of a flat-shaded triangle.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    uint32_t color = 0xffffffffu;  ///< RGBA8, red in the lowest byte
    float part = 0.0f;             ///< which part of the model, as a float: the row of MotionTable's limbs
    glm::vec3 pivot{0.0f};         ///< the joint the part turns about
};

/// A triangle list built in code; flat shading, so corners are not shared. The GPU copy is made by the
/// renderer on first use and refreshed when `version` changes.
class Mesh {
  public:
    Mesh() : serial_(NextSerial()) {}
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<MeshVertex> vertices;

    std::size_t triangleCount() const { return vertices.size() / 3; }
    /// Radius of a sphere about the origin holding every vertex (for culling).
    float boundingRadius() const { return boundingRadius_; }
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }
    uint32_t version() const { return version_; }
    /// Call after editing vertices: refreshes the bounds and the GPU copy.
    void MarkChanged();

    /// Unique for the process: names the mesh's GPU copy (an address could be reused).
    uint64_t serial() const { return serial_; }

  private:
    static uint64_t NextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
    uint64_t serial_;
    float boundingRadius_ = 0.0f;
    glm::vec3 min_{0.0f};
    glm::vec3 max_{0.0f};
    uint32_t version_ = 0;
};

}  // namespace engine
