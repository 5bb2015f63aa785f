#include "game/ui/CardPictures.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/ui/ModelLibrary.h"

namespace Tavrin {

std::vector<uint32_t> CardPictures::Render(engine::Renderer& renderer, const ModelLibrary& library,
                                           int size) {
    std::vector<uint32_t> textures;
    // A scene of its own: nothing of the game shows in the pictures and nothing of them in the game.
    engine::Scene scene;
    engine::GameObject& cameraObject = scene.CreateObject("CardCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.cullingMask = 1u << kLayer;
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 100.0f;
    for (int level = 1; level <= library.levelCount(); ++level) {
        const LevelModel* model = library.Level(level);
        engine::GameObject& shown = scene.CreateObject(model->name);
        shown.layer = kLayer;
        auto& r = shown.AddComponent<engine::MeshRenderer>(model->mesh, library.modelMaterial());
        r.shadowRadius = 0.0f;
        // Seen from the front and a little above, turned a quarter to show its side; framed with a margin.
        shown.transform().SetEulerAngles({0.0f, 200.0f, 0.0f});
        const glm::vec3 lo = model->mesh->boundsMin(), hi = model->mesh->boundsMax();
        const float extent = std::max({hi.y - lo.y, hi.x - lo.x, hi.z - lo.z});
        const glm::vec3 center(0.0f, (lo.y + hi.y) * 0.5f, 0.0f);
        camera.orthographicSize = extent * 0.62f;
        cameraObject.transform().localPosition = center + glm::vec3(0.0f, 0.35f, -1.0f) * (extent * 3.0f);
        cameraObject.transform().LookAt(center);
        camera.targetTexture = renderer.CreateRenderTarget(size, size);
        renderer.RenderCamera(scene, camera);
        textures.push_back(camera.targetTexture);
        scene.Destroy(shown);
    }
    return textures;
}

}  // namespace Tavrin
