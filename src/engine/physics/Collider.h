#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

enum class ColliderShape { Sphere, Box, Capsule };

/// A solid or trigger volume on an object. It belongs to the nearest enabled RigidBody up the parent chain,
/// or is static when there is none. Enabled with its component and its object; switching it off drops its
/// contacts without an exit call. Sizes follow the object's world scale. Fields may be changed at any time:
/// the physics world picks the change up at its next step.
class Collider : public Component {
  public:
    ~Collider() override;

    glm::vec3 center{0.f};  ///< in the object's local space
    bool isTrigger = false;

    ColliderShape shapeType() const { return type_; }
    /// The body that carries this collider, or nullptr for a static one (or one not in a world).
    RigidBody* attachedRigidBody() const { return body_; }
    /// Creation order: contacts are handed out sorted by it.
    uint32_t id() const { return id_; }
    /// The centre in world space.
    glm::vec3 worldCenter() const;
    /// In a physics world now (enabled, active, not destroyed).
    bool inWorld() const { return world_ != nullptr; }

  protected:
    explicit Collider(ColliderShape type);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Size fields that describe the shape, for change detection (unused entries 0).
    struct Dimensions {
        float a = 0.f, b = 0.f, c = 0.f;
        int axis = 0;
        bool operator==(const Dimensions&) const = default;
    };
    virtual Dimensions dimensions() const = 0;
    /// A new Bullet shape for these dimensions at this world scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Dimensions& d,
                                                        const glm::vec3& scale) const = 0;

  private:
    friend class PhysicsWorld;

    ColliderShape type_;
    uint32_t id_;
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    int childIndex_ = -1;  // place in the body's solid list
    // Static colliders and triggers carried by a body have their own collision object; solids carried by a
    // body are part of its shape.
    std::unique_ptr<btCollisionObject> object_;
    std::unique_ptr<btCollisionShape> shape_;
    // What the world last built from, to notice changes made by game code.
    Dimensions builtDims_;
    glm::vec3 builtScale_{0.f};
    glm::vec3 builtCenter_{0.f};
    bool builtTrigger_ = false;
    int builtLayer_ = -1;
    glm::vec3 syncedPos_{0.f};  // world pose for static colliders, pose relative to the body otherwise
    glm::quat syncedRot_{1.f, 0.f, 0.f, 0.f};
    uint64_t syncedVersion_ = 0;  // the pose version of its Transform when last looked at
    static constexpr int kChainDepth = 8;
    const Transform* chain_[kChainDepth] = {};  // ancestors last seen (up to the body, or to the root)
    int chainLength_ = -1;                      // -1: unknown, resolve again
};

}  // namespace engine
