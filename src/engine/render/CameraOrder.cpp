/*
 * Gathers the registered cameras of one scene into a static list and sorts it, render targets
 * first and then by depth. The sort is stable, so cameras of equal depth keep their registry
 * order.
 */
#include "engine/render/CameraOrder.h"

#include <algorithm>

#include "engine/core/StableSort.h"
#include "engine/render/Camera.h"
#include "engine/render/Registry.h"

namespace engine {

const std::vector<Camera*>& CameraOrder::For(const Scene& scene) {
    static std::vector<Camera*> order;
    order.clear();
    for (Camera* c : Registry<Camera>::All())
        if (&c->scene() == &scene) order.push_back(c);
    StableSortInPlace(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
        if ((a->targetTexture != 0) != (b->targetTexture != 0)) return a->targetTexture != 0;
        return a->depth < b->depth;
    });
    return order;
}

}  // namespace engine
