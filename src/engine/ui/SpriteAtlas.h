#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/StringHash.h"
#include "engine/ui/UiTexture.h"

namespace engine {

/// A named picture in an atlas. Sizes are in pixels, which are canvas pixels at scale 1; `border` (left,
/// bottom, right, top) is the part that a sliced image keeps unstretched. uv0 is the texel at the bottom
/// left, uv1 at the top right (texture rows run top down).
struct Sprite {
    std::string name;
    glm::vec2 size{0.f};
    glm::vec4 border{0.f};
    glm::vec2 uv0{0.f};  ///< bottom left
    glm::vec2 uv1{0.f};  ///< top right
    uint32_t texture = 0;

    /// A whole renderer texture (a rendered card picture, stored top row first) as a sprite.
    static Sprite FromRendererTexture(std::string name, uint32_t texture, glm::vec2 size) {
        return {std::move(name), size, glm::vec4(0.f), {0.f, 1.f}, {1.f, 0.f}, texture};
    }
};

/// Sprites by name from one picture. The index file has one sprite a line: `name x y w h [left bottom right
/// top]`, x and y from the picture's top left. A name that is not there finds nothing (and the image draws
/// plain).
class SpriteAtlas {
  public:
    /// The game's atlas (assets/ui/sprites.png and sprites.txt), loaded on first use; empty when missing.
    static SpriteAtlas& Default();

    /// Reads the picture (PNG) and its index; false when either cannot be read.
    bool Load(const std::string& picturePath, const std::string& indexPath);
    /// Builds from pixels already in memory (RGBA8, top row first) and index text.
    bool Build(int width, int height, const unsigned char* rgba, std::string_view index);

    const Sprite* Find(std::string_view name) const;
    /// Adds a picture drawn elsewhere (a renderer texture), or replaces the one of that name.
    void Add(Sprite sprite);
    /// Texture 0, which draws plain white: the picture of an image without a sprite.
    static const Sprite& white();
    const UiTexture* texture() const { return texture_.get(); }
    size_t size() const { return sprites_.size(); }

  private:
    std::unique_ptr<UiTexture> texture_;
    std::unordered_map<std::string, Sprite, StringHash, std::equal_to<>> sprites_;
};

}  // namespace engine
