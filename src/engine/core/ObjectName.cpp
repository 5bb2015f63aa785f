/*
 * Renames an object and reports the change to its scene.
 */
#include "engine/core/ObjectName.h"

#include <ostream>
#include <utility>

#include "engine/core/Scene.h"

namespace engine {

ObjectName& ObjectName::operator=(std::string value) {
    if (value == value_) return *this;
    // The new value is in place before the scene is told, so the old one travels as an argument.
    std::string old = std::exchange(value_, std::move(value));
    owner_.scene().Renamed(owner_, old);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectName& name) {
    return out << name.value_;
}

}  // namespace engine
