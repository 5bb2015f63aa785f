/*
 * Turns a layer name into its mask bit through the Layers table.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/Layers.h"

namespace engine {

uint32_t LayerMask::Bit(std::string_view name) {
    return ForLayer(Layers::NameToLayer(name));
}

}  // namespace engine
