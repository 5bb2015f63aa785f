/*
 * Gives the main camera the background colour of environmentIndex's look at Start; with no camera
 * or look, nothing changes.
 */
#include "game/ui/EnvironmentBackdrop.h"

#include "engine/render/Camera.h"
#include "game/ui/ModelLibrary.h"

namespace Tavrin {

void EnvironmentBackdrop::Start() {
    engine::Camera* camera = engine::Camera::main();
    const EnvironmentLook* look = ModelLibrary::Instance().Environment(environmentIndex);
    if (camera && look) camera->backgroundColor = look->background;
}

}  // namespace Tavrin
