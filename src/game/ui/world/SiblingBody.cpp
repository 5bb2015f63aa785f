/*
 * Holds the last root and its child, and searches by name again when the root differs or the child
 * has left it.
 */
#include "game/ui/world/SiblingBody.h"

#include "engine/core/Transform.h"

namespace Tavrin {

// A miss is not remembered, so a body added later is found; a null root clears both references.
engine::Transform* SiblingBody::Of(engine::Transform* root) {
    engine::Transform* body = body_.get();
    if (root && root == root_.get() && body && body->parent() == root) return body;
    root_ = root;
    body_ = root ? root->Find("Body") : nullptr;
    return body_.get();
}

}  // namespace Tavrin
