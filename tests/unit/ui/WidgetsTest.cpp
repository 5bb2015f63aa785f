/*
 * Builds widgets from their definitions and drives them with pointer events. The first test hands
 * events straight to the canvas and checks taps and scroll geometry. The second goes through
 * PointerScript, which puts events in a queue shared by the whole program; they take effect when
 * the scene ticks, and the test clears the queue before and after.
 */
#include <gtest/gtest.h>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

using namespace engine;

using WidgetsTest = FreshStart;

TEST_F(WidgetsTest, DefinitionsBuildWorkingButtonsAndScrollViews) {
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
    // The comparison adds 1 or 0, so a tap counts only if the listener gets the right button.
    button->AddListener([&](Button& b) { taps += b.gameObject().name == "BattleBtn"; });
    const glm::vec2 centre =
        canvas->CanvasBounds(*button->gameObject().GetComponent<RectTransform>()).center();
    // The definition places the button at y -650 with y pointing up, while canvas bounds count
    // down from the top. From the middle at (540, 960) that gives 960 + 650.
    EXPECT_EQ(centre, glm::vec2(540, 960 + 650));
    // A tap is a press and a release on the same spot with the same pointer id.
    canvas->HandlePointer({PointerPhase::Down, 0, centre, centre});
    canvas->HandlePointer({PointerPhase::Up, 0, centre, centre});
    EXPECT_EQ(taps, 1) << "the label lets the tap through to its button";

    const UiRect window = canvas->CanvasBounds(*scroll->gameObject().GetComponent<RectTransform>());
    const UiRect content = canvas->CanvasBounds(*scroll->content);
    EXPECT_FLOAT_EQ(content.min.y, window.min.y) << "content hangs from the window's top";
    EXPECT_FLOAT_EQ(content.size.x, window.size.x);
    EXPECT_FLOAT_EQ(content.size.y, 2000.f);
    // 0 is the bottom end and not the top. The content is 2000 high in a window of 600, so it
    // moves by 1400 until the lower edges meet.
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_FLOAT_EQ(canvas->CanvasBounds(*scroll->content).max().y, window.max().y)
        << "scrolled to the bottom";
}

using PointerScriptTest = FreshStart;

TEST_F(PointerScriptTest, ScriptedTapsTakeThePersonsRoadAndMissCoveredButtons) {
    PointerInput::Clear();
    Scene scene;
    Button* battle = nullptr;
    Image* blocker = nullptr;
    {
        Scene::Batch batch(scene);
        Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
        battle =
            &Widgets::CreateButton(scene, "BattleBtn", &canvas.transform(), {.rect = {.size = {400, 150}}});
        // Created after the button, so it lies on top of it, and stretched over the whole canvas.
        // Its colour is fully transparent, yet it still catches taps.
        blocker = &Widgets::CreateImage(scene, "TapBlocker", &canvas.transform(),
                                        {.rect = RectDef::Stretch(), .color = {0, 0, 0, 0}});
    }
    int taps = 0;
    battle->AddListener([&](Button&) { ++taps; });
    struct Case {
        const char* what;
        bool blocked;
        int taps;
    };
    for (const Case& c : {Case{"covered by the tap blocker", true, 0}, Case{"free", false, 1}}) {
        taps = 0;
        blocker->gameObject().SetActive(c.blocked);
        // True means only that the object was found, even when it is covered. Whether the tap
        // reaches the button shows after the tick, which delivers the queued events.
        ASSERT_TRUE(PointerScript::TapObject("BattleBtn")) << c.what;
        scene.Tick(1.0 / 60.0);
        EXPECT_EQ(taps, c.taps) << c.what;
    }
    EXPECT_FALSE(PointerScript::TapObject("NoSuchBtn"));
    PointerScript::Drag({100, 100}, {300, 100}, 4);
    // Four steps give six events. The count also shows that the ticks used up the earlier taps and
    // that the unknown name queued nothing.
    EXPECT_EQ(PointerInput::Pending(), 6u);
    PointerInput::Clear();
}
