#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

using namespace engine;

TEST(Widgets, DefinitionsBuildWorkingButtonsAndScrollViews) {
    Scene scene;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    ScrollRect* scroll = nullptr;
    {
        Scene::Batch batch(scene);
        canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
        button =
            &Widgets::CreateButton(scene, "BattleBtn", &canvas->transform(),
                                   {.rect = {.size = {500, 160}, .position = {0, -650}}, .label = "战斗"});
        scroll = &Widgets::CreateScrollView(scene, "List", &canvas->transform(),
                                            {.rect = {.size = {800, 600}}, .contentHeight = 2000});
    }
    int taps = 0;
    button->AddListener([&](Button& b) { taps += b.gameObject().name == "BattleBtn"; });
    const glm::vec2 centre =
        canvas->CanvasBounds(*button->gameObject().GetComponent<RectTransform>()).center();
    EXPECT_EQ(centre, glm::vec2(540, 960 + 650));
    canvas->HandlePointer({PointerPhase::Down, 0, centre, centre});
    canvas->HandlePointer({PointerPhase::Up, 0, centre, centre});
    EXPECT_EQ(taps, 1) << "the label lets the tap through to its button";

    const UiRect window = canvas->CanvasBounds(*scroll->gameObject().GetComponent<RectTransform>());
    const UiRect content = canvas->CanvasBounds(*scroll->content);
    EXPECT_FLOAT_EQ(content.min.y, window.min.y) << "content hangs from the window's top";
    EXPECT_FLOAT_EQ(content.size.x, window.size.x);
    EXPECT_FLOAT_EQ(content.size.y, 2000.f);
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_FLOAT_EQ(canvas->CanvasBounds(*scroll->content).max().y, window.max().y)
        << "scrolled to the bottom";
}
