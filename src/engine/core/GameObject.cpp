/*
 * Keeps an object's components and its active state in step with the hierarchy. An object is
 * active in the hierarchy when its own flag and its parent's state both allow it. Changes run in
 * two passes: SetHierarchyState first writes the flags of the whole subtree, then the components
 * are activated or deactivated.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(*this, std::move(objectName)),
      scene_(scene),
      transform_(std::make_unique<Transform>(*this)),
      id_(ObjectSlots::Acquire()) {}

GameObject::~GameObject() {
    ObjectSlots::Release(id_);
}

int GameObject::ChildCount() const {
    return transform_->childCount();
}

GameObject& GameObject::Child(int index) const {
    return transform_->children()[static_cast<size_t>(index)]->gameObject();
}

GameObject* GameObject::Parent() const {
    const Transform* parent = transform_->parent();
    return parent ? &parent->gameObject() : nullptr;
}

ObjectId IdOf(const GameObject& object) {
    return object.id();
}
ObjectId IdOf(const Transform& transform) {
    return transform.gameObject().id();
}
ObjectId IdOf(const Component& component) {
    // A component has no owner until Attach sets one.
    return component.owner_ ? component.owner_->id() : ObjectSlots::kOutsideAnyObject;
}

bool GameObject::ParentActive() const {
    const Transform* parent = transform_->parent();
    return !parent || parent->gameObject().activeInHierarchy_;
}

void GameObject::SetHierarchyState(bool active) {
    activeInHierarchy_ = active;
    // A child switched off itself is passed over with its subtree, which is inactive whatever
    // happens above it.
    for (Transform* child : transform_->children())
        if (child->gameObject().activeSelf_ && !child->gameObject().destroyed_)
            child->gameObject().SetHierarchyState(active);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = value;
    const bool now = value && ParentActive();
    // Switching on an object under an inactive parent stores activeSelf_ but leaves it inactive in
    // the hierarchy, so no callbacks are due.
    if (was == now) return;
    // The whole subtree reads its new state before the first OnEnable or OnDisable runs.
    SetHierarchyState(now);
    PropagateActivation(now);
}

void GameObject::ParentChanged() {
    // Moving an active object under an inactive parent gives false here, and moving it back gives
    // true.
    const bool now = activeSelf_ && !destroyed_ && ParentActive();
    if (now == activeInHierarchy_) return;
    SetHierarchyState(now);
    scene_.HierarchyMoved(*this, now);
}

void GameObject::PropagateActivation(bool becameActive) {
    // The index and the size read on each pass keep the loop valid when a handler attaches a
    // component and components_ grows.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (becameActive)
            scene_.Activate(c);
        else
            scene_.Deactivate(c);
    }
    // Children may be re-parented by handlers: walk a copy, kept on one shared stack that nested calls grow
    // and shrink, so that activation allocates nothing once the stack has reached its depth.
    static std::vector<Transform*> stack;
    const size_t base = stack.size();
    stack.insert(stack.end(), transform_->children().begin(), transform_->children().end());
    const size_t end = stack.size();
    // Read by index because nested calls may reallocate the stack. With three children at 0 to 2,
    // a nested call starts at base 3 and cuts the stack back to 3 before returning, so these
    // entries stay intact.
    for (size_t i = base; i < end; ++i) {
        Transform* child = stack[i];
        if (child->gameObject().activeSelf_) child->gameObject().PropagateActivation(becameActive);
    }
    stack.resize(base);
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned phases, unsigned kinds) {
    component->owner_ = this;
    component->transform_ = transform_.get();
    component->phases_ = phases;
    component->kinds_ = kinds;
    // Taken before the move, which leaves the unique_ptr empty. Owner, transform, phases and kinds
    // are all set before Register hands the component to the scene.
    Component& c = *component;
    components_.push_back(std::move(component));
    scene_.Register(c);
}

}  // namespace engine
