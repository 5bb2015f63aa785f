#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/ObjectSlots.h"

namespace engine {

class GameObject;
class Transform;
class Component;

/// The id of the object that holds a target: the object itself, or the owner of a transform or component.
ObjectId IdOf(const GameObject& object);
ObjectId IdOf(const Transform& transform);
ObjectId IdOf(const Component& component);

/// A reference to a scene object, its transform or one of its components that knows when the object is gone:
/// once the object is destroyed it reads as nullptr, never as freed memory. Hold one wherever a pointer to
/// something a scene may destroy lives across frames. Reading it costs one index and one compare.
template <class T>
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* target) : target_(target) {
        if (target) id_ = IdOf(*target);
    }
    ObjectRef(T& target) : ObjectRef(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ObjectRef(const ObjectRef<U>& other)
        : target_(other.get()), id_(target_ ? other.id() : ObjectId{}) {}

    /// The target, or nullptr once its object is destroyed.
    T* get() const { return ObjectSlots::Alive(id_) ? target_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = ObjectRef(); }
    ObjectId id() const { return id_; }

  private:
    T* target_ = nullptr;
    ObjectId id_;
};

}  // namespace engine
