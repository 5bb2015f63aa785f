/*
 * Drives a scrolling list screen through its content height, its close button, a jump to a row,
 * and dragging and wheel input. The fixture builds a canvas, a screen, an 800 high window and the
 * content hanging from the window's top edge. In this layout a larger y of the content means that
 * the list is scrolled further down, and the expected positions follow from that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/EventManager.h"
#include "game/ui/screens/ScrolledController.h"

using namespace Tavrin;

namespace {

// Makes AdjustContentSize public, so that the tests can call it directly.
struct ListScreen : ScrolledController {
    using ScrolledController::AdjustContentSize;
};

class ScrolledControllerTest : public FreshStart {
  protected:
    void SetUp() override {
        Build();
        // After the batch: creating the bus replaces the channels.
        GameEventType* last = &lastEvent;
        // Keeps only the latest event; it starts as None, so a ShowGameMenu seen later must have
        // come over the bus.
        EventManager::gameEvent->AddListener(this, [last](GameEventType t) { *last = t; });
    }
    // The batch ends when this function returns, which is why the listener is added by the caller
    // and not in here.
    void Build() {
        engine::Scene::Batch batch(scene);
        bus = &scene.CreateObject("EventManager").AddComponent<EventManager>();
        canvas = &scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
        screenRt = &engine::Canvas::CreateObject(scene, "Leagues", &canvas->transform());
        screenRt->SetSizeDelta({1080, 1920});
        screen = &screenRt->gameObject().AddComponent<ListScreen>();
        // The screen is not handed this button through a field, so it has to find it by itself at
        // start-up.
        engine::RectTransform& close =
            engine::Canvas::CreateObject(scene, "CloseBtn", &screenRt->transform());
        close.gameObject().AddComponent<engine::Image>();
        closeButton = &close.gameObject().AddComponent<engine::Button>();
        // A window 800 high whose origin is its top edge; the content hangs from it.
        window = &engine::Canvas::CreateObject(scene, "Scroll", &screenRt->transform());
        window->SetSizeDelta({1000, 800});
        window->SetPivot({0.5f, 1.f});
        content = &engine::Canvas::CreateObject(scene, "Content", &window->transform());
        // Anchored to both top corners, so the width follows the window: a size delta of 0 in x
        // gives 1000. The height comes from the size delta alone.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1.f});
        content->SetSizeDelta({0, 100});
        content->SetAnchoredPosition({0, 0});
        screen->scrollRect = &window->gameObject().AddComponent<engine::ScrollRect>();
        screen->scrollRect->content = content;
        screen->itemContainer = content;
        screen->itemHeight = 100.f;
    }
    engine::Scene scene;
    EventManager* bus = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* screenRt = nullptr;
    ListScreen* screen = nullptr;
    engine::Button* closeButton = nullptr;
    engine::RectTransform* window = nullptr;
    engine::RectTransform* content = nullptr;
    GameEventType lastEvent = GameEventType::None;
};

}  // namespace

TEST_F(ScrolledControllerTest, ContentHeightIsRowsAndAHalf) {
    struct Case {
        int rows;
        float height;
    };
    // The height is (rows + 0.5) * itemHeight: 4 rows give 4.5 * 100 = 450, and an empty list
    // still gets the half row, 50.
    for (const Case& c : {Case{4, 450.f}, Case{0, 50.f}, Case{12, 1250.f}}) {
        screen->AdjustContentSize(c.rows);
        EXPECT_FLOAT_EQ(content->size().y, c.height) << c.rows;
        EXPECT_FLOAT_EQ(content->size().x, 1000.f) << "width kept";
    }
}

TEST_F(ScrolledControllerTest, TheCloseButtonHidesTheScreenAndTheMenuReturns) {
    scene.Tick(1.0 / 60.0);  // start-up binds the close button
    closeButton->Click();
    EXPECT_FALSE(screenRt->gameObject().activeSelf());
    EXPECT_EQ(lastEvent, GameEventType::ShowGameMenu);
}

TEST_F(ScrolledControllerTest, ScrollToBringsTheRowAndItsGapToTheWindowTop) {
    screen->AdjustContentSize(20);
    std::vector<engine::RectTransform*> rows;
    for (int i = 0; i < 20; ++i) {
        engine::RectTransform& row = engine::Canvas::CreateObject(scene, "Row", &content->transform());
        row.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        row.SetPivot({0.5f, 1.f});
        row.SetSizeDelta({1000, 100});
        // Rows follow each other without a gap, so the top of row i lies 100 * i below the top of
        // the content.
        row.SetAnchoredPosition({0, -100.f * static_cast<float>(i)});
        rows.push_back(&row);
    }
    struct Case {
        std::vector<float> padding;
        int row;
        float contentY;
    };
    // The content's y is 100 * row minus the padding: 700 for row 7 without padding, 700 - 30 =
    // 670 with it. Row 0 gives -30, so ScrollTo does not hold the list at its top end. Each case
    // starts where the last one left the content, so the result must not depend on the old
    // position.
    const Case cases[] = {{{}, 7, 700.f}, {{30.f}, 7, 670.f}, {{30.f}, 0, -30.f}};
    for (const Case& c : cases) {
        screen->verticalPadding = c.padding;
        screen->ScrollTo(rows[static_cast<size_t>(c.row)]->transform());
        EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-3f) << "row " << c.row;
        EXPECT_NEAR(content->anchoredPosition().x, 0.f, 1e-3f);
        // Measured in the window's own space, whose y is 0 at the top edge and negative below it.
        const glm::vec3 rowTop = window->transform().InverseTransformPoint(
            rows[static_cast<size_t>(c.row)]->transform().position());
        EXPECT_NEAR(rowTop.y, c.padding.empty() ? 0.f : -c.padding[0], 1e-3f)
            << "row top sits the gap below the origin";
    }
}

TEST_F(ScrolledControllerTest, AFlingGlidesOnWithinTheLimitsAndTheWheelStepsTheList) {
    window->gameObject().AddComponent<engine::Image>().color = {0, 0, 0, 0};  // takes touches between rows
    screen->AdjustContentSize(20);                                            // 2050 high in an 800 window
    // Each event is followed by one frame, which gives the drag a speed: 60 px in 1/60 s is 3600
    // px per second.
    auto send = [this](engine::PointerPhase phase, float y, float scroll = 0.f) {
        canvas->HandlePointer({.phase = phase, .canvas = {540.f, y}, .scroll = scroll});
        scene.Tick(1.0 / 60.0);
    };
    // A quick upward drag of 300 px over five frames, then the finger lets go.
    send(engine::PointerPhase::Down, 1500.f);
    // Canvas y falls as the finger moves up: 1440 after the first step, 1200 after the fifth.
    for (int i = 1; i <= 5; ++i) send(engine::PointerPhase::Move, 1500.f - 60.f * static_cast<float>(i));
    send(engine::PointerPhase::Up, 1200.f);
    // Read after the frame that follows the release, so part of the glide may already be in it.
    const float released = content->anchoredPosition().y;
    EXPECT_NEAR(released, 300.f, 40.f) << "the list follows the finger";
    // Four seconds of frames, enough for the glide to come to rest.
    for (int i = 0; i < 240; ++i) scene.Tick(1.0 / 60.0);
    const float rest = content->anchoredPosition().y;
    EXPECT_GT(rest, released + 100.f) << "the list glides on after the fling";
    // The content is 2050 high and the window 800, so 2050 - 800 = 1250 is as far as the list
    // goes.
    EXPECT_LE(rest, 1250.f + 1e-3f) << "and stops at its end at the latest";
    EXPECT_EQ(screen->scrollRect->velocity(), glm::vec2(0.f)) << "the glide has ended";

    // The wheel cases run on from here, each from the end of the one before, at 120 px a notch:
    // 500 + 240 = 740, then 740 - 120 = 620. Fifty notches would be 6000 px, so the last two cases
    // stop at the ends, 1250 and 0.
    content->SetAnchoredPosition({0.f, 500.f});
    struct Case {
        float notches;
        float y;
    };
    // Towards the user scrolls down the list; away brings the top back; the ends hold.
    for (const Case& c : {Case{-2.f, 740.f}, Case{1.f, 620.f}, Case{-50.f, 1250.f}, Case{50.f, 0.f}}) {
        send(engine::PointerPhase::Scroll, 1300.f, c.notches);
        EXPECT_NEAR(content->anchoredPosition().y, c.y, 1e-3f) << c.notches;
    }
    EXPECT_FALSE(canvas->isPointerDown()) << "a wheel turn presses nothing";
}
