#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

/// What a depth-first visitor wants next.
enum class Walk { Into, Past, Stop };

/// Visits `root` and every object under it depth first in drawing order: a parent before its children, the
/// first child before the next. The visitor returns Into to go on into the object's children, Past to skip
/// them and Stop to end the walk. True when a visitor stopped it. Allocates nothing.
template <typename Visit>
bool DepthFirst(Transform& root, Visit&& visit) {
    const Walk next = visit(root.gameObject());
    if (next == Walk::Stop) return true;
    if (next == Walk::Past) return false;
    for (Transform* child : root.children())
        if (DepthFirst(*child, visit)) return true;
    return false;
}

/// The same walk over every root of a scene, in the order of its roots.
template <typename Roots, typename Visit>
bool DepthFirstOver(const Roots& roots, Visit&& visit) {
    for (GameObject* root : roots)
        if (DepthFirst(root->transform(), visit)) return true;
    return false;
}

}  // namespace engine
