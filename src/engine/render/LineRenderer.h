#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A flat band through world points, lying on the ground plane (the ring outline). Points keep their storage,
/// so rebuilding a line of the same length every frame does not allocate.
class LineRenderer : public Component {
  public:
    float width = 0.35f;
    glm::vec4 color{1.0f};

    void SetPositionCount(int count);
    int positionCount() const { return count_; }
    void SetPosition(int index, const glm::vec3& point);
    const glm::vec3& GetPosition(int index) const { return points_[static_cast<size_t>(index)]; }

    /// The band as a triangle list, two triangles a segment, `lift` above the points. Neighbouring segments
    /// share the corners of their joint (mitred), so the band has no gap or overlap there; a line whose last
    /// point is its first is closed the same way. Appends to out.
    void BuildBand(std::vector<glm::vec3>& out, float lift = 0.0f) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int registryIndex = -1;

  private:
    std::vector<glm::vec3> points_;
    int count_ = 0;
};

}  // namespace engine
