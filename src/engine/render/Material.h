#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// How a material is drawn.
enum class Shading {
    Lit,            ///< flat-shaded, bright, with the model's vertex colours
    Unlit,          ///< vertex colour times tint, no light
    GroundOverlay,  ///< paints "_BackgroundColor", lit, outside the radius share "_BackgroundCutoff" of
                    ///< its half-width
    BlobShadow,     ///< a soft dark disc
};

/// Draw order buckets: opaque first, then overlays on the ground, then see-through things.
namespace RenderQueueOrder {
constexpr int Opaque = 2000;
constexpr int GroundOverlay = 2400;
constexpr int Shadow = 2500;
constexpr int Transparent = 3000;
}  // namespace RenderQueueOrder

/// Colour, shading and named float and colour properties. Looking a property up never allocates.
class Material {
  public:
    explicit Material(std::string name = "Material", Shading shading = Shading::Lit);

    std::string name;
    Shading shading;
    glm::vec4 color{1.0f};
    int renderQueue = RenderQueueOrder::Opaque;
    bool transparent = false;
    bool depthWrite = true;

    void SetFloat(std::string_view property, float value);
    /// The property's value, or fallback when it was never set.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasFloat(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property, const glm::vec4& fallback = glm::vec4(1.0f)) const;

  private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, glm::vec4>> colors_;
};

}  // namespace engine
