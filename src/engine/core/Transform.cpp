/*
 * Keeps local placements and derives world values from them on demand. A changed local value or a
 * new parent stamps the whole subtree with a fresh version; each world getter compares its own
 * remembered version with that stamp and recomputes through the parent chain only when they
 * differ. World setters convert their input into the parent's space and store it as local values,
 * so the local fields remain the single source of truth.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::Find(const std::string& name) const {
    for (Transform* child : children_)
        if (child->gameObject().name == name) return child;
    return nullptr;
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    if (value == localPosition_) return;
    localPosition_ = value;
    Moved();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    if (value == localRotation_) return;
    localRotation_ = value;
    Moved();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    if (value == localScale_) return;
    localScale_ = value;
    Moved();
}

void Transform::Moved() {
    Stamp(++lastVersion_);
}

// Descendants get the same number even though their local values did not change, because their
// world pose depends on this one. The cost grows with the subtree, which is why the setters return
// early on equal values.
void Transform::Stamp(uint64_t version) {
    poseVersion_ = version;
    for (Transform* child : children_) child->Stamp(version);
}

// newParent must not lie inside this subtree: a cycle would make Stamp recurse without end.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The world pose is read before the move, and only when it is kept (pooled objects move by the hundred).
    const glm::vec3 worldPos = worldPositionStays ? position() : glm::vec3(0.f);
    const glm::quat worldRot = worldPositionStays ? rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 worldScale = worldPositionStays ? lossyScale() : glm::vec3(1.f);
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    ++lastParenting_;
    // Stamped before the world pose is restored, so that no getter answers with a value remembered
    // under the old parent. ParentChanged therefore runs while the old local values still apply
    // under the new parent.
    Moved();
    owner_.ParentChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        // Divided per axis: a world scale of 3 under a parent scale of 2 gives a local scale of
        // 1.5.
        SetLocalScale(worldScale / parentScale);
    }
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // With children A, B, C and this being C, the rotation gives C, A, B; the others keep their
    // order. No pose depends on sibling order, so no version is stamped.
    std::rotate(siblings.begin(), std::find(siblings.begin(), siblings.end(), this),
                std::find(siblings.begin(), siblings.end(), this) + 1);
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    std::rotate(self, self + 1, siblings.end());
}

glm::vec3 Transform::position() const {
    if (positionVersion_ != poseVersion_) {
        worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        positionVersion_ = poseVersion_;
    }
    return worldPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation) {
    const glm::vec3 position = parent_ ? parent_->InverseTransformPoint(world) : world;
    const glm::quat rotation = parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation;
    if (position == localPosition_ && rotation == localRotation_) return;
    localPosition_ = position;
    localRotation_ = rotation;
    Moved();
}

glm::quat Transform::rotation() const {
    if (rotationVersion_ != poseVersion_) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationVersion_ = poseVersion_;
    }
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

// Multiplies scales per axis and ignores rotation, so under a rotated, unevenly scaled parent it
// only approximates the true world scale.
glm::vec3 Transform::lossyScale() const {
    if (scaleVersion_ != poseVersion_) {
        worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
        scaleVersion_ = poseVersion_;
    }
    return worldScale_;
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

void Transform::LookAt(const glm::vec3& target) {
    const glm::vec3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction to normalize, so the rotation
    // stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0.f, 1.f, 0.f)));
}

glm::mat4 Transform::LocalMatrix() const {
    return glm::translate(glm::mat4(1.f), localPosition_) * glm::toMat4(localRotation_) *
           glm::scale(glm::mat4(1.f), localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (matrixVersion_ != poseVersion_) {
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
        matrixVersion_ = poseVersion_;
    }
    return worldMatrix_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    const glm::vec3 here = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(here) : here;
}

// Undoes the outermost ancestor first, then this transform's steps in reverse order. Without
// rotation, position 10 and scale 2 turn 16 into (16 - 10) / 2 = 3. No scale axis may be zero.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return (glm::inverse(localRotation_) * (inParent - localPosition_)) / localScale_;
}

}  // namespace engine
