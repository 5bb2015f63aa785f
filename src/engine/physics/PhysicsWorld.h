#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;

namespace engine {

class Collider;
class RigidBody;
class Scene;

/// The physics of one scene, on Bullet. It lives on a hidden object of the scene, made on first use, and
/// steps once per physics step after every FixedUpdate. After each step it hands out the contacts that began
/// (and, for triggers, ended) in a stable order: by the creation order of the two colliders, exits before
/// enters. Trigger calls and solid-contact calls go to the components of both colliders' objects and of the
/// objects of the bodies that carry them. Solid contacts report their begin only.
class PhysicsWorld : public Component {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The scene's world, made when missing.
    static PhysicsWorld& Of(Scene& scene);
    /// The scene's world, or nullptr.
    static PhysicsWorld* Find(const Scene& scene);

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest hit along the ray within maxDistance, or nothing. The direction need not be unit length.
    /// Casts filter by the mask (the collision matrix is for contacts); a collider that already holds the
    /// start of a cast is not hit by it. Casts see Transform moves from the next step on (or after
    /// SyncTransforms); RigidBody::SetPosition and switching colliders on and off count at once.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kInfinity,
                                      uint32_t layerMask = LayerMask::kEverything,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    /// Every hit along the ray, nearest first, into out (cleared first); returns the count.
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                   std::vector<RaycastHit>& out, QueryTriggers triggers = QueryTriggers::Collide);
    /// The first collider a sphere moving from origin along direction touches within maxDistance.
    std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance = kInfinity,
                                         uint32_t layerMask = LayerMask::kEverything,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider the moving sphere touches, nearest first, into out (cleared first); returns the count.
    int SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, std::vector<RaycastHit>& out,
                      QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider touching the sphere, by creation order, into out (cleared first); returns the count.
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                      QueryTriggers triggers = QueryTriggers::Collide);

    /// Queries see Transform changes from the next step on; this brings every body and collider to its
    /// Transform now (pending MovePosition and MoveRotation still wait for the step).
    void SyncTransforms();

    void SetGravity(const glm::vec3& g);
    glm::vec3 gravity() const { return gravity_; }

    /// One physics step: game-code moves reach the bodies, Bullet simulates, poses go back to the Transforms,
    /// then the contact calls. The scene calls it; tests may too.
    void Step(float dt);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

    // Engine-internal: registration by colliders and bodies as they are switched on and off.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void BodyFlagsChanged(RigidBody& b);
    /// Brings the body to its Transform (a teleport) and, with applyMoves, to its pending moves.
    void SyncBody(RigidBody& b, bool applyMoves);

  protected:
    void OnDestroy() override;

  private:
    struct Impl;
    struct Pair {
        Collider* a;  // the lower id
        Collider* b;
        uint64_t key;
        bool trigger;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    struct Event {
        enum Kind { Exit, Enter, Collision } kind;
        Collider* a;
        Collider* b;
    };

    void Install(Scene& scene);
    void TearDown();
    void Resolve(Collider& c);
    void Detach(Collider& c);
    bool ChainChanged(const Collider& c) const;
    void RememberChain(Collider& c);
    /// Unmoved and unchanged since the last step: nothing to bring over.
    static bool InSync(const Collider& c);
    /// Brings over what changed.
    void SyncCollider(Collider& c);
    void RebuildShape(RigidBody& b);
    void RebuildColliderObject(Collider& c);
    /// Puts a collider's own object into the broadphase, awake for one test against resting bodies.
    void Insert(Collider& c);
    void PlaceCarriedTriggers(RigidBody& b);
    void InsertBody(RigidBody& b);
    RigidBody* FindBody(Collider& c) const;
    void PreSync(bool applyMoves);
    void PostSync();
    void WriteBack(RigidBody& b);
    void CollectContacts();
    void DispatchContacts();
    void Deliver(Event::Kind kind, Collider& self, Collider& other);
    void DropPairsOf(const Collider& c);
    void RefreshAllPairs();

    std::unique_ptr<Impl> impl_;
    std::shared_ptr<PhysicsWorld*> hookTarget_;
    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<Pair> overlaps_;  // trigger pairs of spheres and capsules, found during the step
    std::vector<Event> events_;
    uint32_t matrixVersion_ = 0;
};

}  // namespace engine
