/*
 * Chooses an image's sprite and turns it into quads over the object's rectangle. Populate emits up
 * to nine quads for a sliced sprite with borders and at most one otherwise, using the atlas's
 * white sprite when none is set.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Image::SetSprite(std::string_view name) {
    sprite_ = SpriteAtlas::Default().Find(name);
    if (!sprite_) Log::Warning("no sprite named \"", name, "\"");
    return sprite_ != nullptr;
}

void Image::SetNativeSize() {
    if (sprite_ && rectTransform()) rectTransform()->SetSize(sprite_->size);
}

void Image::Populate(QuadBuilder& builder) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const UiRect r = rt->rect();
    const Sprite& s = sprite_ ? *sprite_ : SpriteAtlas::white();
    glm::vec2 lo = r.min, hi = r.max();
    if (type == ImageType::Sliced && sprite_ && s.border != glm::vec4(0.f)) {
        // Nine pieces: the corners keep their size (shrunk evenly when the rectangle is smaller than them).
        const glm::vec2 bl(s.border.x, s.border.y), tr(s.border.z, s.border.w);
        // One factor serves both axes, keeping the corners' proportions. Borders of 30 + 30 in a
        // width of 40 give at most 2/3, so each corner is 20 wide.
        const glm::vec2 fit = glm::min(glm::vec2(1.f), r.size / glm::max(bl + tr, glm::vec2(1e-3f)));
        const float k = std::min(fit.x, fit.y);
        const float xs[4] = {lo.x, lo.x + bl.x * k, hi.x - tr.x * k, hi.x};
        const float ys[4] = {lo.y, lo.y + bl.y * k, hi.y - tr.y * k, hi.y};
        const glm::vec2 duv = (s.uv1 - s.uv0) / s.size;
        // Texture cuts use the unshrunk borders, so a shrunk corner still shows its whole artwork.
        const float us[4] = {s.uv0.x, s.uv0.x + bl.x * duv.x, s.uv1.x - tr.x * duv.x, s.uv1.x};
        const float vs[4] = {s.uv0.y, s.uv0.y + bl.y * duv.y, s.uv1.y - tr.y * duv.y, s.uv1.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Skips pieces with no area, such as a missing border or a middle squeezed to
                // nothing.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                builder.Add({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                            color, s.texture);
            }
        return;
    }
    glm::vec2 uv0 = s.uv0, uv1 = s.uv1;
    if (type == ImageType::Simple && preserveAspect && sprite_ && s.size.x > 0.f && s.size.y > 0.f) {
        // The tighter axis decides: a 200 x 100 sprite in a 100 x 100 rectangle gets k = 0.5 and
        // is drawn 100 x 50.
        const float k = std::min(r.size.x / s.size.x, r.size.y / s.size.y);
        const glm::vec2 size = s.size * k;
        lo = r.center() - size * 0.5f;
        hi = lo + size;
    }
    if (type == ImageType::Filled) {
        const float f = std::clamp(fillAmount, 0.f, 1.f);
        if (f <= 0.f) return;
        // Position and texture are cut by the same fraction, so the sprite is uncovered rather
        // than squeezed. At 0.25, a width of 200 shows its last 50 here.
        if (fillFromRight) {
            lo.x = hi.x - (hi.x - lo.x) * f;
            uv0.x = uv1.x - (uv1.x - uv0.x) * f;
        } else {
            hi.x = lo.x + (hi.x - lo.x) * f;
            uv1.x = uv0.x + (uv1.x - uv0.x) * f;
        }
    }
    builder.Add(lo, hi, uv0, uv1, color, s.texture);
}

}  // namespace engine
