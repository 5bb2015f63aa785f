/*
 * Lays out a showcase scene: camera, environment ground, ring overlay with its outline, level
 * models with labels, a strip of card pictures, and rows of smaller objects. Build runs in an
 * order that its later steps lean on: the camera is placed before label positions are projected
 * through it, the canvas exists before labels and cards hang under it, and animators start last,
 * once the models are there. LevelPosition serves both models and labels, and its last row decides
 * where the small objects begin. A tap only advances an index and requests a reload; the new look
 * appears when Build runs again with that index.
 */
#include "game/ui/world/Gallery.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/platform/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/frame/GameTags.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {
namespace {
constexpr float kArenaRadius = 30.0f;
constexpr float kExtraMargin = 20.0f;
constexpr float kRingRadius = 26.0f;
// Indexed modulo its size by the animator loop that ends Build, so the list can grow without
// touching that loop.
const char* kStates[] = {"Idle", "Idle-2", "Run", "Victory"};
}  // namespace

glm::vec3 Gallery::LevelPosition(int level) {
    const int i = level - 1;
    // The camera looks back along -z, so world -x is screen right: level 1 stands at the top left.
    return {(2.0f - static_cast<float>(i % kColumns)) * 4.2f, 0.0f,
            static_cast<float>(i / kColumns) * 4.6f - 4.0f};
}

void Gallery::Build(engine::Scene& scene, int environmentIndex) {
    engine::Scene::Batch batch(scene);
    const ModelLibrary& lib = ModelLibrary::Instance();
    const EnvironmentLook* look = lib.Environment(environmentIndex);

    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = GameTags::MainCamera;
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    if (look) camera.backgroundColor = look->background;
    cameraObject.transform().SetLocalPosition({0.0f, 34.0f, 36.0f});
    cameraObject.transform().LookAt({0.0f, 0.0f, 8.0f});

    engine::GameObject& environment = lib.BuildEnvironment(scene, environmentIndex, nullptr);
    const float width = 2.0f * kArenaRadius + kExtraMargin;
    if (engine::Transform* ground = environment.transform().Find("GroundMainCollider"))
        ground->SetLocalScale({width, 1.0f, width});

    engine::GameObject& ring = scene.CreateObject("BattleRoyale");
    engine::GameObject& shape = scene.CreateObject("Shape", &ring.transform());
    shape.transform().SetLocalScale({0.1f * width, 1.0f, 0.1f * width});
    auto overlay = lib.DecorateRingOverlay(shape, environmentIndex);
    // The cutoff is the ring radius as a fraction of half of width: 26 / (30 + 20 / 2) = 0.65.
    overlay->SetFloat("_BackgroundCutoff", kRingRadius / (kArenaRadius + kExtraMargin / 2.0f));
    auto& outline = ring.AddComponent<engine::LineRenderer>();
    lib.ApplyEnvironment(*overlay, &outline, environmentIndex);
    const int segments = 90;
    // One point more than there are segments closes the loop. The modulo gives the last point
    // angle 0 again, so it equals the first exactly instead of differing by the rounding of sin
    // and cos at 360 degrees. Points are 4 degrees apart at radius 26.5, half a unit outside
    // kRingRadius.
    outline.SetPositionCount(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const float a =
            glm::radians(360.0f * static_cast<float>(i % segments) / static_cast<float>(segments));
        outline.SetPosition(i,
                            {std::sin(a) * (kRingRadius + 0.5f), 0.0f, std::cos(a) * (kRingRadius + 0.5f)});
    }

    // Names and levels on the interface, under each model.
    engine::RectTransform& canvas = engine::Canvas::CreateObject(scene, "Canvas", nullptr);
    canvas.gameObject().AddComponent<engine::Canvas>();
    // Needs the camera's position, direction and field of view to be set already. The 0.5 is
    // subtracted because anchored positions here count from the canvas centre: a viewport x of
    // 0.75 lands a quarter of the canvas width to the right of it.
    auto label = [&](const std::string& text, glm::vec3 world) {
        const glm::vec3 v = camera.WorldToViewportPoint(world);
        engine::RectTransform& rect = engine::Canvas::CreateObject(scene, "Label", &canvas.transform());
        rect.SetSize({240.0f, 80.0f});
        rect.SetAnchoredPosition(
            {(v.x - 0.5f) * engine::Canvas::kSize.x, (v.y - 0.5f) * engine::Canvas::kSize.y});
        auto& t = rect.gameObject().AddComponent<engine::Text>();
        t.SetFontSize(26.0f);
        t.SetAlignment(engine::TextAlign::MiddleCenter);
        t.color = {0.1f, 0.12f, 0.15f, 1.0f};
        t.SetText(text);
    };

    for (int level = 1; level <= lib.levelCount(); ++level) {
        const LevelModel* m = lib.Level(level);
        engine::GameObject& model = scene.CreateObject(m->name);
        model.transform().SetLocalPosition(LevelPosition(level));
        lib.Decorate(model, "Character", level);
        // Drops the first three characters for display; a name of three characters or fewer is
        // shown whole.
        const std::string shown = m->name.size() > 3 ? m->name.substr(3) : m->name;
        label(shown + "\nLv " + std::to_string(level), LevelPosition(level) + glm::vec3(0.0f, 0.0f, 1.6f));
    }

    // The card pictures along the top, as the interface draws them.
    const float cardSize =
        engine::Canvas::kSize.x / static_cast<float>(std::max(13, (lib.levelCount() + 1) / 2));
    for (int level = 1; level <= lib.levelCount(); ++level) {
        char sprite[16];
        std::snprintf(sprite, sizeof sprite, "Card_%02d", level);
        if (!engine::SpriteAtlas::Default().Find(sprite)) continue;
        const int column = (level - 1) % 13, line = (level - 1) / 13;
        engine::Widgets::CreateImage(scene, sprite, &canvas.transform(),
                                     {.rect = {.size = glm::vec2(cardSize),
                                               .position = {(static_cast<float>(column) + 0.5f) * cardSize,
                                                            -(static_cast<float>(line) + 0.5f) * cardSize},
                                               .anchorMin = {0.0f, 1.0f},
                                               .anchorMax = {0.0f, 1.0f}},
                                      .sprite = sprite,
                                      .raycastTarget = false});
    }

    // The small things along the near side: creatures, pieces, bonuses, bubble, obstacles.
    const float row = LevelPosition(lib.levelCount()).z + 6.0f;
    auto place = [&](const std::string& name, const std::string& kind, int level, glm::vec3 at) {
        engine::GameObject& o = scene.CreateObject(name);
        o.transform().SetLocalPosition(at);
        lib.Decorate(o, kind, level);
        return &o;
    };
    for (int i = 0; i < 5; ++i) {
        // Shown up close, so always the detailed creature.
        engine::GameObject* chicken =
            place("Chicken", "Chicken", 0, {-8.0f + 1.2f * static_cast<float>(i), 0.0f, row});
        chicken->GetComponent<engine::MeshRenderer>()->lodMesh = nullptr;
    }
    // Gives pieces of levels 1, 9 and 17 at x -1, 0 and 1.
    for (int i = 0; i < 3; ++i)
        place("CharacterPiece", "CharacterPiece", 1 + 8 * i,
              {-1.0f + 1.0f * static_cast<float>(i), 0.0f, row});
    place("SpeedBooster", "BonusSpeedBooster", 0, {3.5f, 0.0f, row});
    place("Shield", "BonusShield", 0, {6.0f, 0.0f, row});
    for (size_t i = 0; i < lib.obstacleNames().size(); ++i) {
        const std::string& name = lib.obstacleNames()[i];
        place(name, name, 0, {-6.0f + 4.5f * static_cast<float>(i), 0.0f, row + 4.0f});
    }
    engine::GameObject* bubbled = place("Shielded", "Character", 3, {7.5f, 0.0f, row + 4.0f});
    place("ShieldBubble", "ShieldBubble", 0, {0.0f, 0.0f, 0.0f})
        ->transform()
        .SetParent(&bubbled->transform(), false);

    // Every animator plays something from a staggered start, so the page shows the motions side by side.
    std::vector<engine::Animator*> animators;
    // Has to follow the last place call, since an animator created later would not be collected
    // and started.
    for (engine::GameObject* root : scene.Roots())
        root->GetComponentsInChildren<engine::Animator>(animators, true);
    // Four states against seven start offsets share no common factor, so a pair repeats only after
    // 28 animators. Number 5, for example, plays "Idle-2" from 5/7.
    for (size_t i = 0; i < animators.size(); ++i)
        animators[i]->Play(kStates[i % std::size(kStates)], static_cast<float>(i % 7) / 7.0f);
}

void Gallery::ShowNextEnvironmentOnTap(engine::App& app, int& environment) {
    // The hook keeps a reference to environment, so the caller's variable must outlive the hook.
    app.AddFrameHook([&environment](engine::App& a) {
        engine::PointerEvent event;
        bool tapped = false;
        while (engine::PointerInput::Poll(event)) tapped |= event.phase == engine::PointerPhase::Up;
        if (!tapped) return;
        // However many releases the loop above drained in this frame, the index moves one step. It
        // wraps to 0 after the last environment, and the lower bound of 1 avoids a modulo by zero
        // when there are none.
        environment = (environment + 1) % std::max(1, ModelLibrary::Instance().environmentCount());
        a.scene().RequestReload();
    });
}

}  // namespace Tavrin
