#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

/// Placement of an object: local position, rotation and scale under its parent; world values are derived on
/// read and remembered until the pose moves. Axes: +x right, +y up, +z forward. Every change of a placement
/// stamps the transform and its subtree with a new pose version, so that a reader (the physics, and the
/// transform's own remembered world values) can tell in one comparison whether a world pose may have moved.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Room for this many children, so that a pooled object parented here later allocates nothing.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    /// The first direct child with this object name, or nullptr.
    Transform* Find(const std::string& name) const;

    /// Moves under a new parent (nullptr: the scene root); keeps the world pose when worldPositionStays.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// Moves to the front of its parent's children (drawn first, beneath its siblings).
    void SetAsFirstSibling();
    /// Drawn over its siblings: the last child of its parent.
    void SetAsLastSibling();

    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& value);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& value);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& value);

    /// Changes whenever the local placement of this transform or of a parent changes, or it moves to
    /// another parent; the same value means the same world pose.
    uint64_t poseVersion() const { return poseVersion_; }
    /// Changes whenever any transform moves to another parent.
    static uint64_t hierarchyVersion() { return lastParenting_; }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    /// Both at once, with one change of the pose version (the physics writes bodies back this way).
    void SetPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;  ///< degrees
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 forward() const { return rotation() * glm::vec3(0.f, 0.f, 1.f); }
    glm::vec3 right() const { return rotation() * glm::vec3(1.f, 0.f, 0.f); }
    glm::vec3 up() const { return rotation() * glm::vec3(0.f, 1.f, 0.f); }
    /// Turns the object so that its forward axis points at target (world up stays up).
    void LookAt(const glm::vec3& target);

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  private:
    glm::mat4 LocalMatrix() const;
    /// Stamps this subtree with a new pose version.
    void Moved();
    void Stamp(uint64_t version);

    static inline uint64_t lastVersion_ = 0;  // only ever grows: versions compare for equality alone
    static inline uint64_t lastParenting_ = 0;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    uint64_t poseVersion_ = 0;

    // World values as last derived, each valid while its version equals poseVersion_. They are computed by
    // the same steps as before they were remembered, so a world pose reads the same bits either way.
    static constexpr uint64_t kStale = ~uint64_t{0};
    mutable uint64_t positionVersion_ = kStale;
    mutable uint64_t rotationVersion_ = kStale;
    mutable uint64_t scaleVersion_ = kStale;
    mutable uint64_t matrixVersion_ = kStale;
    mutable glm::vec3 worldPosition_{0.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 worldScale_{1.f};
    mutable glm::mat4 worldMatrix_{1.f};
};

}  // namespace engine
