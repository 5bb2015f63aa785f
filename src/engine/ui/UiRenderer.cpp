/*
 * Draws the main canvas and then the overlay canvas over it, either of which may be absent. Each
 * pass sizes the canvases, builds their quads, brings the GPU copies of the pictures up to date,
 * swaps picture ids for GPU ids and draws. Building has to come before uploading because it can
 * change pictures, and uploading before the swap because it creates the GPU ids.
 */
#include "engine/ui/UiRenderer.h"

#include <memory>

#include "engine/platform/CanvasScaler.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTexture.h"

namespace engine {

UiRenderer& UiRenderer::Install(Renderer& renderer) {
    auto ui = std::make_shared<UiRenderer>();
    // The lambda shares ownership of the drawer, so the returned reference holds for as long as
    // the renderer keeps the overlay.
    renderer.AddOverlay([ui](Renderer& r) { ui->Draw(r); });
    return *ui;
}

void UiRenderer::Draw(Renderer& renderer) {
    Canvas* main = Canvas::main();
    Canvas* overlay = Canvas::overlay();
    Canvas* canvases[] = {main, overlay};
    // The interface fills the window's safe area, whatever its shape.
    const glm::ivec4 viewport = renderer.Viewport();
    // With an empty viewport the canvases keep their last size.
    if (viewport.z > 0 && viewport.w > 0)
        for (Canvas* canvas : canvases)
            if (canvas) canvas->Resize(ScaledCanvas({viewport.z, viewport.w}));
    std::vector<Quad2D>* layers[] = {main ? &main->BuildQuads() : nullptr,
                                     overlay ? &overlay->BuildQuads() : nullptr};
    // Pictures made or changed while building (new glyphs) go up before drawing.
    const auto& all = UiTexture::All();
    if (textures_.size() < all.size()) textures_.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const UiTexture* tex = all[i];
        Uploaded& up = textures_[i];
        if (!tex) {
            if (up.gpu) renderer.DestroyTexture(up.gpu);
            up = Uploaded{};
            continue;
        }
        // Picture versions start at 1 and a fresh slot at 0, so a new picture is uploaded on its
        // first pass.
        if (up.version == tex->version()) continue;
        if (!up.gpu)
            up.gpu = renderer.CreateTexture(tex->width(), tex->height(), tex->pixels().data());
        else
            renderer.UpdateTexture(up.gpu, 0, 0, tex->width(), tex->height(), tex->pixels().data());
        up.version = tex->version();
    }
    for (int layer = 0; layer < 2; ++layer) {
        if (!layers[layer]) continue;
        // Interface pictures get their GPU ids; renderer textures (rendered card pictures) pass as they are.
        for (Quad2D& q : *layers[layer]) {
            if (!UiTexture::IsUiTexture(q.texture)) continue;
            const uint32_t index = q.texture & ~UiTexture::kIdBit;
            // Picture indices count from 1; an index outside the table becomes 0, which draws
            // white.
            q.texture = index >= 1 && index <= textures_.size() ? textures_[index - 1].gpu : 0;
        }
        const std::vector<Quad2D>& quads =
            batching ? batcher_.Batch(*layers[layer], canvases[layer]->graphicStarts()) : *layers[layer];
        renderer.DrawQuads2D(quads.data(), quads.size(), canvases[layer]->size());
    }
}

}  // namespace engine
