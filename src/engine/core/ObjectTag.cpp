/*
 * Stores a changed tag before telling the scene, because Scene::Retagged reads the new tag from
 * the object itself.
 */
#include "engine/core/ObjectTag.h"

#include <ostream>
#include <utility>

#include "engine/core/Scene.h"

namespace engine {

ObjectTag& ObjectTag::operator=(Tag value) {
    if (value == value_) return *this;
    const Tag old = std::exchange(value_, value);
    owner_.scene().Retagged(owner_, old);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectTag& tag) {
    return out << tag.value_;
}

}  // namespace engine
