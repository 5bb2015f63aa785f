/*
 * Keeps the registry that turns picture ids into live textures.
 */
#include "engine/ui/UiTexture.h"

namespace engine {

UiTexture::UiTexture(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {
    registry_.push_back(this);
    id_ = kIdBit | static_cast<uint32_t>(registry_.size());
}

UiTexture::~UiTexture() {
    // The slot is emptied, not erased, because erasing would shift the index behind every later
    // texture's id.
    registry_[(id_ & ~kIdBit) - 1] = nullptr;
}

UiTexture* UiTexture::Find(uint32_t id) {
    if (!IsUiTexture(id)) return nullptr;
    const uint32_t index = id & ~kIdBit;
    return index >= 1 && index <= registry_.size() ? registry_[index - 1] : nullptr;
}

}  // namespace engine
