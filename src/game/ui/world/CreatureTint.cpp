#include "game/ui/world/CreatureTint.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

void CreatureTint::OnEnable() {
    // The arena in place is the one whose ground was dressed last: it is loaded before the field fills.
    if (!library) return;
    const EnvironmentLook* look = library->Environment(library->currentEnvironment());
    if (auto* r = gameObject().GetComponent<engine::MeshRenderer>(); r && look) r->tint = look->creatureTint;
}

}  // namespace Tavrin
