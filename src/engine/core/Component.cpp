/*
 * Forwards a component's enabling and routines to its scene, which runs the callbacks.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Scene& Component::scene() const {
    return owner_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake or under an inactive object only the flag changes. Otherwise the scene is told,
    // after enabled_ already holds the new value.
    if (!awoken_ || !owner_->activeInHierarchy()) return;
    if (value)
        scene().Activate(*this);
    else
        scene().Deactivate(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return scene().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    scene().StopRoutines(*this);
}

}  // namespace engine
