#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Scene;
class Camera;
class Mesh;
class Material;
class LineRenderer;

/// Per-instance data of one drawn object.
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    glm::vec4 animation{0.0f};
};

/// Every instance of one mesh with one material: one draw call.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::vector<InstanceData> instances;
};

/// What one camera sees this frame, gathered from the render registries and grouped into instanced batches
/// (mesh renderers, their blob shadows, particles), in draw order. Keeps its storage from frame to frame.
class RenderQueue {
  public:
    void Build(const Scene& scene, const Camera& camera);

    const std::vector<DrawBatch*>& batches() const { return active_; }
    const std::vector<const LineRenderer*>& lines() const { return lines_; }
    int drawCalls() const;
    long triangles() const;

    static const std::shared_ptr<Mesh>& ShadowMesh();
    static const std::shared_ptr<Material>& ShadowMaterial();

  private:
    DrawBatch& BatchFor(const Mesh* mesh, const Material* material);

    struct KeyHash {
        std::size_t operator()(const std::pair<const Mesh*, const Material*>& k) const {
            return std::hash<const void*>()(k.first) * 31u ^ std::hash<const void*>()(k.second);
        }
    };
    std::unordered_map<std::pair<const Mesh*, const Material*>, std::size_t, KeyHash> index_;
    std::vector<std::unique_ptr<DrawBatch>> batches_;
    std::vector<DrawBatch*> active_;
    std::vector<const LineRenderer*> lines_;
};

}  // namespace engine
