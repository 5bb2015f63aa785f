/*
 * Looks up the object's rectangle on demand, caching it once one is found.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    if (!rect_) rect_ = gameObject().GetComponent<RectTransform>();
    return rect_;
}

}  // namespace engine
