#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Mesh;
class Material;

/// Simple bursts of small flat-shaded bits: sparks of an evolve, feathers of an eaten creature. The particles
/// live in a fixed pool; every system shares one mesh, so all particles of a frame are one draw call.
class ParticleSystem : public Component {
  public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float life = 0.0f;
        float size = 0.0f;
        float spin = 0.0f;
    };

    int maxParticles = 64;
    int burstOnEnable = 24;  ///< emitted every time the object is shown
    float lifetime = 0.8f;
    float speed = 4.0f;
    float size = 0.25f;
    float gravity = -9.0f;
    glm::vec4 color{1.0f, 0.9f, 0.3f, 1.0f};

    void Emit(int count);
    void Clear();
    int aliveCount() const { return alive_; }
    const std::vector<Particle>& particles() const { return pool_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static const std::shared_ptr<Mesh>& SharedMesh();
    static const std::shared_ptr<Material>& SharedMaterial();

    int registryIndex = -1;

  private:
    std::vector<Particle> pool_;
    int alive_ = 0;
};

}  // namespace engine
