#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectName.h"
#include "engine/core/ObjectSlots.h"
#include "engine/core/ObjectTag.h"
#include "engine/core/Tag.h"

namespace engine {

class Scene;
class Transform;

/// A scene object: name, tag, layer, active flag, a Transform and components. Created and destroyed by its
/// Scene.
class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectName name;
    ObjectTag tag{*this};
    int layer = 0;

    Scene& scene() const { return scene_; }
    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active (kept up to date as objects are switched and moved).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs OnEnable (and Awake the first time) down the subtree; deactivation runs OnDisable and
    /// stops the routines of the subtree.
    void SetActive(bool value);
    bool CompareTag(Tag t) const { return tag == t; }
    bool destroyed() const { return destroyed_; }
    /// Reads as dead from the moment the object is destroyed (see ObjectRef).
    ObjectId id() const { return id_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), Component::PhasesOf<T>(), Component::KindsOf<T>());
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = As<T>(*c); t && !c->destroyed_) return t;
        return nullptr;
    }
    /// This object first, then its children depth first; includeInactive also searches inactive children.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (int i = 0, n = ChildCount(); i < n; ++i)
            if (T* t = Child(i).GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (T* t = As<T>(*c); t && !c->destroyed_) out.push_back(t);
        for (int i = 0, n = ChildCount(); i < n; ++i)
            Child(i).GetComponentsInChildren<T>(out, includeInactive);
    }
    /// This object first, then its parents.
    template <typename T>
    T* GetComponentInParent() {
        for (GameObject* o = this; o; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component, unsigned phases, unsigned kinds);
    template <typename T>
    static T* As(Component& c) {
        if constexpr (Component::HasOwnKind<T>())
            return (c.kinds_ & T::kKinds) == T::kKinds ? static_cast<T*>(&c) : nullptr;
        else
            return dynamic_cast<T*>(&c);
    }
    // The hierarchy as the templates above walk it, so that this header needs no Transform.
    int ChildCount() const;
    GameObject& Child(int index) const;
    GameObject* Parent() const;
    void PropagateActivation(bool becameActive);
    bool ParentActive() const;
    /// Sets the cached state of this object and of its subtree below objects that are active themselves.
    void SetHierarchyState(bool active);
    /// A new parent may switch the subtree on or off; a move runs no OnEnable or OnDisable.
    void ParentChanged();

    Scene& scene_;
    // Held apart so that a change to Transform rebuilds only the code that uses one; made with the object.
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    ObjectId id_;
    uint64_t serial_ = 0;  // creation order in the scene's name index; 0 while not in it
};

}  // namespace engine
