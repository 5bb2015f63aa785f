#include "game/ui/world/EnvironmentBackdrop.h"

#include "engine/render/Camera.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

void EnvironmentBackdrop::Start() {
    engine::Camera* camera = engine::Camera::main();
    const EnvironmentLook* look = ModelLibrary::Instance().Environment(environmentIndex);
    if (!camera || !look) return;
    // The sea fades into the sky's colour towards the horizon.
    camera->backgroundColor = look->background;
    camera->fogColor = look->background;
    camera->fogStart = kFogStart;
    camera->fogEnd = kFogEnd;
}

}  // namespace Tavrin
