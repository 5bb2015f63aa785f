#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

/// Axis locks, as bit flags (world axes).
enum class RigidBodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidBodyConstraints set, RigidBodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

struct RigidBodyDef {
    float mass = 1.f;
    bool isKinematic = false;
    bool useGravity = true;
    RigidBodyConstraints constraints = RigidBodyConstraints::None;
    float drag = 0.f;
    float angularDrag = 0.05f;
};

/// A simulated body. Its colliders are the enabled colliders on its object and below it (down to the next
/// body). After each physics step the body's pose is written to the Transform; a Transform moved by game code
/// between steps moves the body at the next step (a teleport). A kinematic body is moved only by
/// MovePosition, MoveRotation and its Transform; it ignores velocity and forces. Bodies fall asleep when they
/// rest.
class RigidBody : public Component {
  public:
    RigidBody() : RigidBody(RigidBodyDef{}) {}
    explicit RigidBody(const RigidBodyDef& def);
    ~RigidBody() override;

    glm::vec3 velocity() const;
    /// Locked axes are dropped; a non-zero velocity wakes the body.
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  ///< radians per second, world axes
    void SetAngularVelocity(const glm::vec3& w);

    /// The body's pose now (the Transform shows the same after a step).
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Teleports at once: the Transform and the body.
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    /// Moves the body to this pose at the next step (a kinematic body sweeps there, so it meets what lies
    /// between).
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    RigidBodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidBodyConstraints c);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }
    void SetDrag(float linear, float angular);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// A force or impulse at a world point: it also turns the body about its origin.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& point,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    void ApplyLocks();
    void ApplyMassAndGravity();
    glm::vec3 LinearMask() const;
    glm::vec3 AngularMask() const;

    PhysicsWorld* world_ = nullptr;
    int key_;  // tells bodies apart inside Bullet's pair tests
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> shape_;  // compound, a placeholder, or none (a single collider's own)
    std::vector<Collider*> solids_;  // entries are nullptr once a collider leaves, until the rebuild
    std::vector<Collider*> triggers_;
    bool hollow_ = true;          // no solid collider: it moves but touches nothing itself
    bool moved_ = false;          // a move was applied this step
    bool placeTriggers_ = false;  // its triggers need placing before the step
    float mass_;
    bool kinematic_;
    bool useGravity_;
    RigidBodyConstraints constraints_;
    float drag_;
    float angularDrag_;
    // Values given before the body is in a world.
    glm::vec3 pendingVelocity_{0.f};
    glm::vec3 pendingAngular_{0.f};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    glm::vec3 movePosition_{0.f};
    glm::quat moveRotation_{1.f, 0.f, 0.f, 0.f};
    // The pose last written to (or read from) the Transform: a differing Transform means a teleport.
    glm::vec3 syncedPos_{0.f};
    glm::quat syncedRot_{1.f, 0.f, 0.f, 0.f};
    uint64_t syncedVersion_ = 0;  // the pose version of its Transform when last brought to Bullet
};

}  // namespace engine
