/*
 * Photographs each level's model into one cell of a shared texture and makes sprites that point at
 * the cells. Install renders first and then registers copies of those sprites under the names in
 * the settings records, while InstallNames registers the same names without a renderer. Both take
 * their names from CardNames, where index 0 stands for level 1.
 */
#include "game/ui/world/CardPictures.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

CardPictures::Atlas CardPictures::Render(engine::Renderer& renderer, const ModelLibrary& library,
                                         int cellSize) {
    Atlas atlas;
    const int count = library.levelCount();
    atlas.cellSize = cellSize;
    // Keeps the grid nearly square: 10 levels give 4 columns and (10 + 3) / 4 = 3 rows. The
    // minimum of 1 avoids dividing by zero when there are no levels.
    atlas.columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    atlas.rows = std::max(1, (count + atlas.columns - 1) / atlas.columns);
    atlas.texture = renderer.CreateRenderTarget(atlas.columns * cellSize, atlas.rows * cellSize);
    const glm::vec2 cell(1.0f / static_cast<float>(atlas.columns), 1.0f / static_cast<float>(atlas.rows));

    // A scene of its own: nothing of the game shows in the pictures and nothing of them in the game.
    engine::Scene scene;
    engine::GameObject& cameraObject = scene.CreateObject("CardCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // The camera draws this one layer, so each model must be put on kLayer below or its cell stays
    // empty.
    camera.cullingMask = 1u << kLayer;
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 100.0f;
    camera.targetTexture = atlas.texture;
    for (int level = 1; level <= count; ++level) {
        const LevelModel* model = library.Level(level);
        engine::GameObject& shown = scene.CreateObject(model->name);
        shown.layer = kLayer;
        auto& r = shown.AddComponent<engine::MeshRenderer>(model->mesh, library.modelMaterial());
        r.shadowRadius = 0.0f;
        // Seen from the front and a little above, turned a quarter to show its side; framed with a margin.
        shown.transform().SetEulerAngles({0.0f, 200.0f, 0.0f});
        const glm::vec3 lo = model->mesh->boundsMin(), hi = model->mesh->boundsMax();
        // The view size and the camera distance both scale with the longest side, so small and
        // large models fill their cells alike.
        const float extent = std::max({hi.y - lo.y, hi.x - lo.x, hi.z - lo.z});
        const glm::vec3 center(0.0f, (lo.y + hi.y) * 0.5f, 0.0f);
        camera.orthographicSize = extent * 0.62f;
        cameraObject.transform().SetLocalPosition(center + glm::vec3(0.0f, 0.35f, -1.0f) * (extent * 3.0f));
        cameraObject.transform().LookAt(center);
        // The target is stored top row first, so a cell's rectangle counts rows from the top.
        const int column = (level - 1) % atlas.columns, row = (level - 1) / atlas.columns;
        // In a grid of 4 by 3, level 6 has index 5, so it lands in column 1, row 1, with its top
        // left at (0.25, 0.333).
        const glm::vec2 topLeft(static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y);
        camera.rect = {topLeft.x, topLeft.y, cell.x, cell.y};
        renderer.RenderCamera(scene, camera);
        engine::Sprite sprite = engine::Sprite::FromRendererTexture(model->name, atlas.texture,
                                                                    glm::vec2(static_cast<float>(cellSize)));
        // v grows downwards here, so uv0 is the cell's lower left corner and uv1 its upper right:
        // (0.25, 0.667) and (0.5, 0.333) for level 6 above.
        sprite.uv0 = {topLeft.x, topLeft.y + cell.y};
        sprite.uv1 = {topLeft.x + cell.x, topLeft.y};
        atlas.sprites.push_back(std::move(sprite));
        // The model has to go before the next level is drawn, or it would show in that level's
        // cell as well.
        scene.Destroy(shown);
    }
    return atlas;
}

namespace {

// The names the settings records give the card of level index + 1 (the progression's `sprite`).
std::set<std::string> CardNames(size_t index) {
    // The set merges a name that several records share; empty names and records too short for this
    // level are skipped.
    std::set<std::string> names;
    for (const GameSettings& record : SettingsLibrary::Current().gameSettingsLib)
        if (index < record.progression.data.size() && !record.progression.data[index].sprite.empty())
            names.insert(record.progression.data[index].sprite);
    return names;
}

}  // namespace

CardPictures::Atlas CardPictures::Install(engine::Renderer& renderer, const ModelLibrary& library,
                                          engine::SpriteAtlas& sprites) {
    Atlas atlas = Render(renderer, library);
    for (size_t i = 0; i < atlas.sprites.size(); ++i) {
        for (const std::string& name : CardNames(i)) {
            // Renames a copy, so one picture can serve several names while the returned atlas
            // keeps the model names.
            engine::Sprite sprite = atlas.sprites[i];
            sprite.name = name;
            sprites.Add(std::move(sprite));
        }
    }
    return atlas;
}

void CardPictures::InstallNames(engine::SpriteAtlas& sprites, int cellSize) {
    // The longest progression decides how many levels are visited; CardNames copes with the
    // shorter ones.
    size_t levels = 0;
    for (const GameSettings& record : SettingsLibrary::Current().gameSettingsLib)
        levels = std::max(levels, record.progression.data.size());
    const glm::vec2 size(static_cast<float>(cellSize));
    for (size_t i = 0; i < levels; ++i)
        for (const std::string& name : CardNames(i))
            sprites.Add({.name = name, .size = size, .uv0 = {0.f, 1.f}, .uv1 = {1.f, 0.f}});
}

}  // namespace Tavrin
