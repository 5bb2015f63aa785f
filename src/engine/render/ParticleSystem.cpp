/*
 * Simulates bursts in a pool whose first alive_ entries are the living particles. Emit fills slots
 * at the end of that range, Update ages and moves the particles and closes gaps, and the render
 * queue reads the same range to draw. Enabling registers the system and starts afresh; disabling
 * drops both the registration and the particles.
 */
#include "engine/render/ParticleSystem.h"

#include <cstdint>

#include "engine/core/LcgRandom.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Registry.h"

namespace engine {
namespace {
// Effects draw from their own generator: the game's seeded sequence must not depend on what is drawn.
float Between(float lo, float hi) {
    static LcgRandom effects(0x9e3779b9u);
    return effects.Range(lo, hi);
}
}  // namespace

void ParticleSystem::Emit(int count) {
    // The pool only grows, so particles() may hold stale entries past alive_.
    if (pool_.size() < static_cast<size_t>(maxParticles)) pool_.resize(static_cast<size_t>(maxParticles));
    const glm::vec3 origin = transform().position();
    for (int i = 0; i < count && alive_ < maxParticles; ++i) {
        Particle& p = pool_[static_cast<size_t>(alive_++)];
        glm::vec3 dir(Between(-1.0f, 1.0f), Between(-1.0f, 1.0f), Between(-1.0f, 1.0f));
        // The added 0.3 also keeps the vector from having zero length, which normalize cannot
        // handle.
        dir.y = std::abs(dir.y) + 0.3f;  // a burst sprays upward
        p.position = origin;
        p.velocity = glm::normalize(dir) * speed * Between(0.5f, 1.0f);
        p.age = 0.0f;
        p.life = lifetime * Between(0.6f, 1.0f);
        p.size = size * Between(0.6f, 1.0f);
        p.spin = Between(0.0f, 6.2831853f);
    }
}

void ParticleSystem::Clear() {
    alive_ = 0;
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // The index stays put after this, because the particle moved in has not been aged yet
            // in this pass.
            p = pool_[static_cast<size_t>(--alive_)];  // the last one takes the slot
            continue;
        }
        // Velocity changes before position, so this step already moves at the new speed.
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.spin += dt * 5.0f;
        ++i;
    }
}

void ParticleSystem::OnEnable() {
    Registry<ParticleSystem>::Add(this);
    Clear();
    if (burstOnEnable > 0) Emit(burstOnEnable);
}
void ParticleSystem::OnDisable() {
    Registry<ParticleSystem>::Remove(this);
    Clear();
}
void ParticleSystem::OnDestroy() {
    // After OnDisable the index is already -1 and this does nothing; otherwise it keeps a dangling
    // pointer out of the registry.
    Registry<ParticleSystem>::Remove(this);
}

const std::shared_ptr<Mesh>& ParticleSystem::SharedMesh() {
    static const std::shared_ptr<Mesh> mesh =
        MeshBuilder().Add({.shape = PrimitiveShape::Octahedron}).Build();
    return mesh;
}

const std::shared_ptr<Material>& ParticleSystem::SharedMaterial() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>("Particles", Shading::Unlit);
    return material;
}

}  // namespace engine
