/*
 * Paints the arena from above into a square texture: first the round ground with a soft shore,
 * then the obstacles as filled boxes over it. Paint and ColorAt share one mapping, in which the
 * square spans worldRadius to each side of the centre, so both need the same positive worldRadius.
 */
#include "game/ui/hud/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiTexture.h"
#include "game/arena/BattleRoyale.h"
#include "game/frame/GameTags.h"
#include "game/ui/world/ObstacleView.h"

namespace Tavrin {

namespace {

uint8_t Channel(float v) {
    // Adding 0.5 before the cast rounds to the nearest step instead of down: 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

void Put(std::vector<uint8_t>& px, int x, int y, glm::vec4 c) {
    // Obstacles may reach past the picture's edge; Paint does not clip them, so this check is what
    // keeps the writes within the buffer.
    if (x < 0 || y < 0 || x >= MapPicture::kPixels || y >= MapPicture::kPixels) return;
    uint8_t* p = &px[(static_cast<size_t>(y) * MapPicture::kPixels + static_cast<size_t>(x)) * 4];
    p[0] = Channel(c.r);
    p[1] = Channel(c.g);
    p[2] = Channel(c.b);
    p[3] = Channel(c.a);
}

// Walks all descendants and goes on below a tagged object too, so nested obstacles each add a box.
// An entry packs the centre's x and z in root's space, then the width along x and the depth along
// z; readers find these as x, y, z and w.
void CollectObstacles(const engine::Transform& root, const engine::Transform& t,
                      std::vector<glm::vec4>& out) {
    for (const engine::Transform* child : t.children()) {
        const engine::GameObject& o = child->gameObject();
        if (o.CompareTag(GameTags::Obstacle)) {
            const auto* box = o.GetComponent<engine::BoxCollider>();
            const glm::vec3 size = box ? box->size * child->lossyScale() : child->lossyScale();
            const glm::vec3 at = root.InverseTransformPoint(child->position());
            out.push_back({at.x, at.z, size.x, size.z});
        }
        CollectObstacles(root, *child, out);
    }
}

}  // namespace

MapPicture::MapPicture() : texture_(std::make_unique<engine::UiTexture>(kPixels, kPixels)) {
    sprite_.name = "MiniMap";
    sprite_.size = {static_cast<float>(kPixels), static_cast<float>(kPixels)};
    sprite_.uv0 = {0.f, 1.f};
    sprite_.uv1 = {1.f, 0.f};
    sprite_.texture = texture_->id();
}

MapPicture::~MapPicture() = default;

void MapPicture::Paint(const engine::GameObject& environment, float worldRadius, float startRadius,
                       glm::vec4 ground, glm::vec4 obstacle) {
    std::vector<uint8_t>& px = texture_->EditPixels();
    std::fill(px.begin(), px.end(), uint8_t{0});
    const float n = static_cast<float>(kPixels);
    const float perUnit = n / (2.f * worldRadius);
    const float shore = BattleRoyale::GroundRadius(startRadius);
    // Rows run top down and the arena's +z is up on the map.
    for (int y = 0; y < kPixels; ++y) {
        for (int x = 0; x < kPixels; ++x) {
            // Samples the texel's centre. With 200 pixels and a worldRadius of 50, for example, a
            // unit is 2 texels and column 0 lies at x -49.75.
            const float wx = (static_cast<float>(x) + 0.5f) / perUnit - worldRadius;
            const float wz = worldRadius - (static_cast<float>(y) + 0.5f) / perUnit;
            // The shore is smoothed over a texel; clear texels keep the ground's colour, so that filtering
            // the picture blends no dark fringe into its edge.
            const float cover = std::clamp((shore - std::sqrt(wx * wx + wz * wz)) * perUnit + 0.5f, 0.f, 1.f);
            // Coverage is 0.5 exactly on the shore, and reaches 1 half a texel inside it and 0
            // half a texel outside.
            Put(px, x, y, glm::vec4(glm::vec3(ground), ground.a * cover));
        }
    }
    std::vector<glm::vec4> boxes;
    CollectObstacles(environment.transform(), environment.transform(), boxes);
    for (const glm::vec4& b : boxes) {
        if (!ObstacleView::Shown({b.x, b.y}, 0.5f * std::max(b.z, b.w), startRadius)) continue;
        // Rounding outward keeps thin obstacles visible: a box from 10.3 to 10.5 texels fills
        // column 10. For rows, the far edge in z gives the smaller index, because rows run
        // downward.
        const int x0 = static_cast<int>(std::floor((b.x - b.z * 0.5f + worldRadius) * perUnit));
        const int x1 = static_cast<int>(std::ceil((b.x + b.z * 0.5f + worldRadius) * perUnit));
        const int y0 = static_cast<int>(std::floor((worldRadius - (b.y + b.w * 0.5f)) * perUnit));
        const int y1 = static_cast<int>(std::ceil((worldRadius - (b.y - b.w * 0.5f)) * perUnit));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(px, x, y, obstacle);
    }
    painted_ = true;
    paintedFor_ = startRadius;
}

// Reverses Paint's mapping. Points outside the square read the nearest edge texel, and x equal to
// worldRadius, which maps to kPixels, is pulled back to the last column.
glm::vec4 MapPicture::ColorAt(float x, float z, float worldRadius) const {
    const float perUnit = static_cast<float>(kPixels) / (2.f * worldRadius);
    const int px = std::clamp(static_cast<int>((x + worldRadius) * perUnit), 0, kPixels - 1);
    const int py = std::clamp(static_cast<int>((worldRadius - z) * perUnit), 0, kPixels - 1);
    const uint8_t* p = &texture_->pixels()[(static_cast<size_t>(py) * kPixels + static_cast<size_t>(px)) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

}  // namespace Tavrin
