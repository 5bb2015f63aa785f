#pragma once

#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

enum class ImageType {
    Simple,  ///< the sprite stretched over the rectangle
    Sliced,  ///< borders kept, middle stretched (panels and buttons)
    Filled,  ///< only `fillAmount` of the width shown, from the left (or right) edge
};

/// A sprite (or a plain colour without one) drawn over the object's rectangle.
class Image : public Graphic {
  public:
    ImageType type = ImageType::Simple;
    /// 0..1 of the width shown by a filled image.
    float fillAmount = 1.f;
    bool fillFromRight = false;
    /// Simple images keep the sprite's proportions, centred in the rectangle.
    bool preserveAspect = false;

    const Sprite* sprite() const { return sprite_; }
    /// nullptr draws a plain rectangle in `color`.
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
    /// A sprite of the default atlas by name; false (and no sprite) when the name is unknown.
    bool SetSprite(std::string_view name);
    /// Sizes the rectangle to the sprite.
    void SetNativeSize();

    void Populate(QuadBuilder& builder) override;

  private:
    const Sprite* sprite_ = nullptr;
};

}  // namespace engine
