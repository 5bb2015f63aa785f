#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/ObjectSlots.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;  // defined by the physics layer

/// Behaviour attached to a GameObject. The scene calls, in this order: Awake when created (or when its object
/// first becomes active), OnEnable, Start before its first frame, FixedUpdate every physics step, contact
/// calls, Update every frame, then routines, then LateUpdate. An inactive object or a disabled component gets
/// none of them.
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a routine owned by this component: it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    /// Contact calls name the other collider.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}

    /// The per-frame calls a component type overrides, so that the scene walks only those that have work.
    enum Phase : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kFocus = 8 };
    template <typename T>
    static constexpr unsigned PhasesOf() {
        unsigned phases = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            phases |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) phases |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) phases |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>)
            phases |= kFocus;
        return phases;
    }

    /// Kinds that walks over every object look for. A type that declares `using KindRoot = itself;` and
    /// `static constexpr unsigned kKinds` (its own bit joined to its kinded base's) is found by GetComponent
    /// with a bit test instead of a dynamic_cast; each bit belongs to one type.
    enum Kind : unsigned {
        kRectTransform = 1,
        kGraphic = 2,
        kCanvasGroup = 4,
        kRectMask = 8,
        kRoundMask = 16
    };
    template <typename T>
    static constexpr unsigned KindsOf() {
        if constexpr (requires { T::kKinds; })
            return T::kKinds;
        else
            return 0;
    }
    /// Whether T names a kind of its own (a type derived from a kinded one without one of its own does not).
    template <typename T>
    static constexpr bool HasOwnKind() {
        if constexpr (requires { typename T::KindRoot; })
            return std::is_same_v<typename T::KindRoot, T>;
        else
            return false;
    }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Scene;
    friend ObjectId IdOf(const Component& component);
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, which keeps it for life: read without a call
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    unsigned phases_ = 0;
    unsigned kinds_ = 0;
    unsigned listed_ = 0;  // the scene's walk lists that hold it (or will at their next walk)
    uint32_t order_ = 0;   // creation order in its scene
};

}  // namespace engine
