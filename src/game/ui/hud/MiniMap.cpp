/*
 * Builds the round minimap and keeps it in step with the match: the picture shifts under a fixed
 * mark with the player's position, and the ring on it is scaled to the arena's radius. Start
 * derives the position factor from the map's width, so it has to run before a position is applied.
 * Game events then refresh the picture, while Update moves the map and the ring during a match.
 * Pictures, sprites and both colour lists share one index, that of the selected environment.
 */
#include "game/ui/hud/MiniMap.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundMask.h"
#include "engine/ui/Widgets.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/state/Gamification.h"
#include "game/ui/hud/MapPicture.h"

namespace Tavrin {

MiniMap& MiniMap::Build(engine::Scene& scene, engine::Transform* parent, std::vector<glm::vec4> groundColors,
                        std::vector<glm::vec4> backgroundColors) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    // Top left, under the currency header.
    engine::RectTransform& root = Widgets::CreateRect(scene, "MiniMap", parent,
                                                      {.size = {300.f, 300.f},
                                                       .position = {40.f, -200.f},
                                                       .anchorMin = {0.f, 1.f},
                                                       .anchorMax = {0.f, 1.f},
                                                       .pivot = {0.f, 1.f}});
    // A soft dark edge round the rim keeps the map apart from a light ground behind it.
    Widgets::CreateImage(scene, "Shade", &root.transform(),
                         {.rect = {.size = glm::vec2(2.f * 154.f / kCircleSpriteRadius)},
                          .sprite = "circle",
                          .color = {0.08f, 0.1f, 0.16f, 0.45f},
                          .raycastTarget = false});
    engine::Image& back = Widgets::CreateImage(
        scene, "Window", &root.transform(),
        {.rect = engine::RectDef::Stretch(), .sprite = "circle", .raycastTarget = false});
    // Inside the rim's soft outer edge, so that nothing of the map shows past the rim.
    back.gameObject().AddComponent<engine::RoundMask>().inset = 3.f;
    MiniMap& mini = root.gameObject().AddComponent<MiniMap>();
    mini.mapBackground = &back;
    mini.mapBackgroundColors = std::move(backgroundColors);
    mini.groundColors = std::move(groundColors);
    // The map is twice as wide as the 300-unit window and is a child of the masked image, so the
    // rest of it stays cut off until it slides into view.
    engine::Image& map = Widgets::CreateImage(scene, "Map", &back.transform(),
                                              {.rect = {.size = {600.f, 600.f}}, .raycastTarget = false});
    mini.map = map.gameObject().GetComponent<engine::RectTransform>();
    mini.mapImage = &map;
    // At scale 6 the ring's line runs round the edge of the map: the arena at its largest starting size.
    engine::Image& ring = Widgets::CreateImage(scene, "BattleRoyale", &map.transform(),
                                               {.rect = {.size = glm::vec2(100.f / kRingSpriteRadius)},
                                                .sprite = "ring",
                                                .color = {1.f, 0.3f, 0.3f, 1.f},
                                                .raycastTarget = false});
    mini.battleRoyale = ring.gameObject().GetComponent<engine::RectTransform>();
    // Drawn six times its size, the picture would show a line of its neighbour in the atlas at its edge:
    // it keeps half a texel inside its cell.
    if (const engine::Sprite* atlas = ring.sprite()) {
        // The trim is made on a copy held by the component, which leaves the atlas's own entry
        // unchanged.
        mini.ringSprite_ = *atlas;
        // The UV span divided by the sprite's size is one texel, and half of that comes off each
        // side. A sprite 100 texels wide loses 1/200 of its span at either edge. The floor of 1
        // prevents a division by zero.
        const glm::vec2 half = (atlas->uv1 - atlas->uv0) / glm::max(atlas->size, glm::vec2(1.f)) * 0.5f;
        mini.ringSprite_.uv0 += half;
        mini.ringSprite_.uv1 -= half;
        ring.SetSprite(&mini.ringSprite_);
    }
    // At scale 1 the ring's line has a radius of 50 units, since the image is enlarged to make up
    // for the margin in its sprite. Six times that is 300, half the map's width.
    ring.transform().SetLocalScale({kFullRingScale, kFullRingScale, 1.f});
    Widgets::CreateImage(scene, "CentreMark", &back.transform(),
                         {.rect = {.size = {18.f, 18.f}}, .sprite = "circle", .raycastTarget = false});
    // A rim whose outer edge is the mask's.
    Widgets::CreateImage(scene, "Rim", &back.transform(),
                         {.rect = {.size = glm::vec2(300.f / kRingSpriteOuter)},
                          .sprite = "ring",
                          .color = kRimColor,
                          .raycastTarget = false});
    // The sprites' addresses are kept in mapSprites, so each picture is allocated on its own:
    // growing the vector moves the pointers and not the pictures. Nothing is painted yet; that
    // waits for ShowEnvironment.
    for (size_t i = 0; i < mini.groundColors.size(); ++i) {
        mini.pictures.push_back(std::make_unique<MapPicture>());
        mini.mapSprites.push_back(&mini.pictures.back()->sprite());
    }
    return mini;
}

// Defined here, where MapPicture is a complete type, because destroying the unique_ptr elements
// needs its destructor.
MiniMap::~MiniMap() = default;

// The weights add up to 1, so a grey keeps its own value as its lightness. A grey of 0.5 is above
// the limit and darkens to 0.2, while a grey of 0.2 is mixed towards white and becomes 0.64.
glm::vec4 MiniMap::ObstacleColorOn(glm::vec4 ground) {
    const glm::vec3 c(ground);
    const float light = glm::dot(c, glm::vec3(0.3f, 0.59f, 0.11f));
    return glm::vec4(light > 0.45f ? c * 0.4f : glm::mix(c, glm::vec3(1.f), 0.55f), 1.f);
}

glm::vec4 MiniMap::GroundColor(size_t index) const {
    return index < groundColors.size() ? groundColors[index] : glm::vec4(1.f);
}

void MiniMap::Start() {
    Gamification& g = *Gamification::Instance;
    // With a map 600 wide and a largest radius of 30, the factor is -10: a player at x = 3 shifts
    // the map 30 units to the left. At the largest radius the shift is 300, which brings the map's
    // edge under the mark.
    posMultiplier = map ? map->size().x * -0.5f / g.gameSettings().areaMaxStartRadius : 0.f;
    // The listener captures this, so OnDestroy has to remove it before the component is gone.
    EventManager::gameEvent->AddListener(this, [this](GameEventType e) { GameEventHandler(e); });
    // Without a stored list, environments are created to match the number of pictures, before
    // ShowEnvironment asks which one is selected.
    if (!engine::KeyValueStore::Current().HasKey("Environments"))
        g.CreateEnvironments(static_cast<int>(mapSprites.size()));
    ShowEnvironment();
}

void MiniMap::OnDestroy() {
    EventManager::gameEvent->RemoveListener(this);
}

void MiniMap::GameEventHandler(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::UpdateEnvironment:
            ShowEnvironment();
            break;
        case GameEventType::UpdateMiniMap:
            // A new league's ring may start at another radius: its shore and obstacles differ.
            ShowEnvironment();
            UpdatePos();
            break;
        default:
            break;
    }
}

void MiniMap::ShowEnvironment() {
    const int index = Gamification::Instance->selectedEnvironmentIndex();
    const size_t i = static_cast<size_t>(index);
    // A negative index leaves the map as it is; its cast above is a huge number and is not used.
    if (index < 0) return;
    const Gamification& g = *Gamification::Instance;
    // Painting is skipped when the picture already fits this radius. It also needs a loaded arena:
    // without one the picture stays unpainted for this radius, and a later event tries again.
    if (i < pictures.size() && !pictures[i]->IsPaintedFor(g.radius()) && currentEnvironment) {
        if (const engine::GameObject* environment = currentEnvironment())
            pictures[i]->Paint(*environment, g.gameSettings().areaMaxStartRadius, g.radius(), GroundColor(i),
                               ObstacleColorOn(GroundColor(i)));
    }
    if (mapImage && i < mapSprites.size()) mapImage->SetSprite(mapSprites[i]);
    if (mapBackground && i < mapBackgroundColors.size()) mapBackground->color = mapBackgroundColors[i];
}

// The arena's z axis becomes the map's vertical axis; height is ignored.
void MiniMap::UpdatePos() {
    const glm::vec3& p = Gamification::Instance->playerPos;
    if (map) map->SetAnchoredPosition({p.x * posMultiplier, p.z * posMultiplier});
}

void MiniMap::UpdateBattleRoyale() {
    if (!battleRoyale) return;
    const Gamification& g = *Gamification::Instance;
    const float scale = g.arenaRadius() / g.gameSettings().areaMaxStartRadius * kFullRingScale;
    battleRoyale->transform().SetLocalScale(
        glm::vec3(scale, scale, battleRoyale->transform().localScale().z));
}

void MiniMap::Update() {
    if (!Config::isMatchActive()) return;
    // Without a press the map keeps its last offset, but the ring is still rescaled every frame of
    // an active match.
    if (Config::isPointerDown) UpdatePos();
    UpdateBattleRoyale();
}

}  // namespace Tavrin
