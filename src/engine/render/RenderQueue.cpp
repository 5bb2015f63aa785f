/*
 * Build walks the registries, keeps what belongs to the scene and the camera's layers, and fills
 * batches keyed by mesh and material. batches_ owns the batches and index_ finds them again, while
 * active_ lists the ones used in the current build. Instance vectors are emptied but not freed, so
 * later builds reuse their memory. The counts and lists describe the latest Build, so they must be
 * read after it.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StableSort.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MotionPose.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"

namespace engine {
namespace {

/// The six planes of a view-projection matrix, each as (normal, distance) with the inside positive.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so the transpose makes t[0] to t[3] the rows of the matrix. A
        // clip-space point is inside when x, y and z each lie between -w and w, and each sum or
        // difference of rows below is one of those six conditions.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // A unit normal makes the dot product in Sees a distance in world units, which can be
        // compared with a radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Sees(const glm::vec3& center, float radius) const {
        // A sphere is rejected only when it lies wholly behind one plane. One near a corner may
        // pass although it is outside, which costs a draw but loses nothing visible.
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

// The first three columns' lengths are the scales along the model's axes. The largest is used so
// that uneven scaling does not make the bounding radius too small: 1, 3 and 2 give 3.
float MaxScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

const std::shared_ptr<Mesh>& RenderQueue::ShadowMesh() {
    static const std::shared_ptr<Mesh> mesh =
        MeshBuilder()
            .Add({.shape = PrimitiveShape::Disc, .size = glm::vec3(2.0f, 1.0f, 2.0f), .sides = 12})
            .Build();
    return mesh;
}

const std::shared_ptr<Material>& RenderQueue::ShadowMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("BlobShadow", Shading::BlobShadow);
        m->color = {0.0f, 0.0f, 0.0f, 0.35f};
        return m;
    }();
    return material;
}

// Lists the batch in active_ while it has no instances, so the caller must add one before asking
// again, or the batch would be listed twice. The unique_ptr keeps the pointers in active_ valid
// when batches_ grows.
DrawBatch& RenderQueue::BatchFor(const Mesh* mesh, const Material* material) {
    auto key = std::make_pair(mesh, material);
    auto it = index_.find(key);
    if (it == index_.end()) {
        it = index_.emplace(key, batches_.size()).first;
        batches_.push_back(std::make_unique<DrawBatch>());
        batches_.back()->mesh = mesh;
        batches_.back()->material = material;
    }
    DrawBatch& batch = *batches_[it->second];
    if (batch.instances.empty()) active_.push_back(&batch);
    return batch;
}

void RenderQueue::Build(const Scene& scene, const Camera& camera) {
    // This needs the old active_ list, and BatchFor relies on the vectors being empty to list each
    // batch again.
    for (DrawBatch* b : active_) b->instances.clear();
    active_.clear();
    lines_.clear();

    const Frustum frustum(camera.projectionMatrix() * camera.viewMatrix());
    const glm::vec3 eye = camera.transform().position();
    const Mesh* shadowMesh = ShadowMesh().get();
    const Material* shadowMaterial = ShadowMaterial().get();

    for (const MeshRenderer* r : Registry<MeshRenderer>::All()) {
        if (!r->mesh || !r->material || &r->scene() != &scene) continue;
        const GameObject& object = r->gameObject();
        if (!camera.DrawsLayer(object.layer)) continue;
        glm::mat4 model = object.transform().localToWorldMatrix();
        if (r->drawScale != 1.0f) model = glm::scale(model, glm::vec3(r->drawScale));
        const glm::vec3 center(model[3]);
        const float scale = MaxScale(model);
        // Motion can carry parts a little beyond the rest pose.
        if (!frustum.Sees(center, r->mesh->boundingRadius() * scale * 1.3f + 0.1f)) continue;
        const Mesh* mesh = r->mesh.get();
        if (r->lodMesh && glm::distance(center, eye) > r->lodDistance) mesh = r->lodMesh.get();
        // The motion number travels as a float; adding 0.5 before the cut rounds it, so 1.9999
        // becomes 2 and not 1.
        const int motion = static_cast<int>(r->animation.x + 0.5f);
        if (motion > 0) {
            // The pose goes on the right of the model matrix, so it acts in the model's own space
            // before the object is placed.
            const MotionPose::Pose pose = MotionPose::At(motion, r->animation.y);
            BatchFor(mesh, r->material.get())
                .instances.push_back({model * pose.body, r->tint, {r->animation.x, pose.drive, 0.0f, 0.0f}});
        } else {
            BatchFor(mesh, r->material.get()).instances.push_back({model, r->tint, glm::vec4(0.0f)});
        }
        // Far objects drawn simply go without a shadow too: too small to see, and blending costs fill.
        if (r->shadowRadius > 0.0f && mesh == r->mesh.get()) {
            const float s = r->shadowRadius;
            // Only x and z follow the object, so the shadow stays at height 0.03 when the object
            // rises.
            glm::mat4 m = glm::translate(glm::mat4(1.0f), {center.x, 0.03f, center.z});
            m = glm::scale(m, {s, 1.0f, s});
            BatchFor(shadowMesh, shadowMaterial).instances.push_back({m, glm::vec4(1.0f), glm::vec4(0.0f)});
        }
    }

    const Mesh* particleMesh = ParticleSystem::SharedMesh().get();
    const Material* particleMaterial = ParticleSystem::SharedMaterial().get();
    for (const ParticleSystem* ps : Registry<ParticleSystem>::All()) {
        // Systems with no living particles must be skipped before BatchFor, which would list an
        // empty batch and add a draw call.
        if (&ps->scene() != &scene || !camera.DrawsLayer(ps->gameObject().layer) || ps->aliveCount() == 0)
            continue;
        DrawBatch& batch = BatchFor(particleMesh, particleMaterial);
        for (int i = 0; i < ps->aliveCount(); ++i) {
            const ParticleSystem::Particle& p = ps->particles()[static_cast<size_t>(i)];
            // Falls from 1 at birth towards 0 at the end of life, shrinking the particle to 0.4 of
            // its size. At half its life, a size of 0.25 is drawn as 0.175.
            const float fade = 1.0f - p.age / p.life;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
            m = glm::rotate(m, p.spin, glm::vec3(0.3f, 1.0f, 0.5f));
            m = glm::scale(m, glm::vec3(p.size * (0.4f + 0.6f * fade)));
            batch.instances.push_back({m, ps->color, glm::vec4(0.0f)});
        }
    }

    for (const LineRenderer* line : Registry<LineRenderer>::All())
        if (&line->scene() == &scene && camera.DrawsLayer(line->gameObject().layer) &&
            line->positionCount() > 1)
            lines_.push_back(line);

    // Being stable, the sort keeps batches of equal renderQueue in the order they were first
    // filled.
    StableSortInPlace(active_.begin(), active_.end(), [](const DrawBatch* a, const DrawBatch* b) {
        return a->material->renderQueue < b->material->renderQueue;
    });
}

int RenderQueue::drawCalls() const {
    return static_cast<int>(active_.size() + lines_.size());
}

long RenderQueue::triangles() const {
    long total = 0;
    for (const DrawBatch* b : active_)
        total += static_cast<long>(b->mesh->triangleCount()) * static_cast<long>(b->instances.size());
    // Each segment is two triangles: 5 positions make 4 segments and 8 triangles.
    for (const LineRenderer* line : lines_) total += 2L * (line->positionCount() - 1);
    return total;
}

}  // namespace engine
