/*
 * Carries the ring's state into what is drawn: points and cutoff on each LateUpdate, colours only
 * when the library's current environment changes. Until a BattleRoyale is found it does nothing
 * and keeps looking.
 */
#include "game/ui/world/RingView.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/arena/BattleRoyale.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

void RingView::LateUpdate() {
    if (!ring_) ring_ = gameObject().GetComponentInParent<BattleRoyale>();
    if (!ring_) return;
    if (outline) {
        const int count = static_cast<int>(ring_->outline.size());
        outline->SetPositionCount(count);
        for (int i = 0; i < count; ++i) outline->SetPosition(i, ring_->outline[static_cast<size_t>(i)]);
    }
    if (overlay) overlay->SetFloat("_BackgroundCutoff", ring_->backgroundCutoff);

    const ModelLibrary& lib = ModelLibrary::Instance();
    // environment_ starts at -1, which is no valid index, so the first pass applies the colours.
    if (environment_ != lib.currentEnvironment()) {
        environment_ = lib.currentEnvironment();
        if (overlay) lib.ApplyEnvironment(*overlay, nullptr, environment_);
        if (outline) {
            if (const EnvironmentLook* look = lib.Environment(environment_)) outline->color = look->ring;
        }
    }
}

}  // namespace Tavrin
