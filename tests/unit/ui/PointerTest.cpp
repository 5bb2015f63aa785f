/*
 * Builds small UI trees on a canvas and checks how pointer input reaches them: which objects are
 * hit and in what order, when a button clicks, and how scrolling and pointer areas follow a press.
 * The fixture makes a scene with one canvas, and the tests hang boxes on it, then feed it presses,
 * moves and releases. Most tests hand events straight to the canvas; one queues them and lets a
 * scene tick deliver them. Pointer positions are pixels with y growing downwards, while anchored
 * positions have y growing upwards, so the expected numbers often subtract.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// Holds the scene and canvas a test works on. A box placed on the canvas with no offset is centred
// on pixel (540, 960), which is why that point recurs as the place to press.
class PointerTest : public FreshStart {
  protected:
    // The clock and the pointer queue are static and outlive a test, so both are cleared before
    // the canvas exists; otherwise events left by an earlier test could be delivered to this one.
    void SetUp() override {
        Time::Reset();
        PointerInput::Clear();
        Scene::Batch batch(scene);
        canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
    }
    // Adds a rectangle to parent, or to the canvas itself when parent is null. The offset is
    // measured with y upwards, so {300, 300} puts the centre at pixel (840, 660). The Image is
    // what makes the box a target: clearing its raycastTarget takes the box out of the hits.
    RectTransform& Box(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 at = {0, 0},
                       const std::string& tag = "Untagged") {
        RectTransform& rt = Canvas::CreateObject(scene, name, parent ? parent : &canvas->transform());
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
        rt.gameObject().tag = tag;
        rt.gameObject().AddComponent<Image>();
        return rt;
    }
    // Passes the event to the canvas at once, without the queue, so its effects can be checked
    // with no tick in between. The same point fills both position fields, and the pointer number
    // stays 0, so a Down, its Moves and its Up belong together.
    void Send(PointerPhase phase, glm::vec2 at) { canvas->HandlePointer({phase, 0, at, at}); }
    // Turns the hits at a point into "name:tag" strings in the order the canvas reports them, so
    // one comparison covers the order as well as the members.
    std::vector<std::string> HitNames(glm::vec2 at) {
        std::vector<UiHit> hits;
        canvas->RaycastAll(at, hits);
        std::vector<std::string> names;
        for (const UiHit& h : hits) names.push_back(h.gameObject->name.str() + ":" + h.tag());
        return names;
    }
    Scene scene;
    // Points at the component SetUp adds to an object in the scene, so it must not be used once
    // the scene is gone.
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(PointerTest, HitTestReturnsEverythingUnderThePointerTopmostFirst) {
    RectTransform& board = Box("Board", nullptr, {800, 800});
    RectTransform& slot = Box("Slot", &board.transform(), {200, 200}, {0, 0}, "MergeSlot");
    Box("Tapper", &slot.transform(), {200, 200}, {0, 0}, "MergeSlot");
    // Frame is added after Tapper and covers the same spot, yet must be missing from the hits
    // because its image takes no raycasts.
    Box("Frame", &slot.transform(), {200, 200}).gameObject().GetComponent<Image>()->raycastTarget = false;
    Box("Overlay", nullptr, {100, 100}, {300, 300});
    // Large enough to cover the points tested below, so it would show up in all three lists if
    // inactive objects were hit.
    Box("Hidden", nullptr, {2000, 2000}).gameObject().SetActive(false);

    const std::vector<std::string> centre = {"Tapper:MergeSlot", "Slot:MergeSlot", "Board:Untagged"};
    EXPECT_EQ(HitNames({540, 960}), centre);
    // Overlay covers x 790 to 890 and y 610 to 710, still within Board's x 140 to 940 and y 560 to
    // 1360. Slot ends at x 640, so it is not in the list.
    EXPECT_EQ(HitNames({540 + 300, 960 - 300}),
              (std::vector<std::string>{"Overlay:Untagged", "Board:Untagged"}));
    EXPECT_TRUE(HitNames({5, 5}).empty());
}

TEST_F(PointerTest, MaskedChildrenAreNotHitOutsideTheMask) {
    RectTransform& view = Box("View", nullptr, {200, 200});
    view.gameObject().AddComponent<RectMask>();
    Box("Row", &view.transform(), {200, 600});
    // Row spans y 660 to 1260 and contains pixel 710, but the mask passes only 860 to 1060. View
    // itself does not reach that far either, so the list is empty.
    EXPECT_EQ(HitNames({540, 960 - 250}), std::vector<std::string>{}) << "row sticks out above the mask";
    EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"Row:Untagged", "View:Untagged"}));
}

TEST_F(PointerTest, ButtonsClickOnReleaseOverThemselvesAndShowThePress) {
    RectTransform& rt = Box("ClaimBtn", nullptr, {200, 100});
    Button& button = rt.gameObject().AddComponent<Button>();
    std::vector<std::string> taps;
    button.AddListener([&](Button& b) { taps.push_back(b.gameObject().name); });
    Image& image = *rt.gameObject().GetComponent<Image>();

    // One press at the button's centre, followed by a release at the given point. The button
    // covers x 440 to 640 and y 910 to 1010, so (545, 965) is still on it and (100, 100) is not.
    struct Case {
        const char* what;
        bool interactable;
        glm::vec2 release;
        size_t taps;
    };
    const Case cases[] = {
        {"tap", true, {545, 965}, 1},
        {"released outside", true, {100, 100}, 0},
        {"not interactable", false, {540, 960}, 0},
    };
    for (const Case& c : cases) {
        taps.clear();
        // The cases share one button, so the flag is set again before the press rather than
        // carried over from the case before.
        button.SetInteractable(c.interactable);
        Send(PointerPhase::Down, {540, 960});
        EXPECT_EQ(button.pressed(), c.interactable) << c.what;
        // The tint is checked while the pointer is held and again after release: an enabled button
        // goes from pressed to normal colour, a disabled one keeps its disabled colour throughout.
        EXPECT_EQ(image.tint(), c.interactable ? button.pressedColor : button.disabledColor) << c.what;
        Send(PointerPhase::Up, c.release);
        EXPECT_EQ(taps.size(), c.taps) << c.what;
        EXPECT_FALSE(button.pressed()) << c.what;
        EXPECT_EQ(image.tint(), c.interactable ? button.normalColor : button.disabledColor) << c.what;
    }
}

// A handler that throws (a store refusing a write) leaves no button named as the one being clicked, for the
// button may be gone before the next click.
TEST_F(PointerTest, AThrowingClickHandlerLeavesNoButtonClicking) {
    Button& button = Box("SaveBtn", nullptr, {200, 100}).gameObject().AddComponent<Button>();
    Button* during = nullptr;
    button.AddListener([&](Button&) {
        // Read inside the handler, before the throw, to show that the button was named during the
        // click; without this the null check at the end would pass even if it was never set.
        during = Button::clicking();
        throw std::runtime_error("refused");
    });
    EXPECT_THROW(button.Click(), std::runtime_error);
    EXPECT_EQ(during, &button);
    EXPECT_EQ(Button::clicking(), nullptr);
}

TEST_F(PointerTest, EventsQueuedByTheWindowReachButtonsAndListeners) {
    RectTransform& rt = Box("BattleBtn", nullptr, {200, 100});
    int taps = 0;
    rt.gameObject().AddComponent<Button>().AddListener([&](Button&) { ++taps; });
    // Notes the callbacks in one string, so their order is checked too. A press over nothing would
    // be logged as "down:-".
    struct Recorder : PointerListener {
        std::string log;
        void OnPointerDown(const PointerEventData& e) override {
            log += e.pressObject ? "down:" + e.pressObject->name.str() : "down:-";
        }
        void OnDrag(const PointerEventData&) override { log += " drag"; }
        void OnPointerUp(const PointerEventData&) override { log += " up"; }
    } recorder;
    canvas->AddListener(&recorder);
    // The queue takes the point in the last field, with the one before it left empty. Nothing
    // reaches the canvas until the tick below, which must drain all three events in order.
    PointerInput::Push({PointerPhase::Down, 0, {}, {540, 960}});
    PointerInput::Push({PointerPhase::Move, 0, {}, {542, 960}});
    PointerInput::Push({PointerPhase::Up, 0, {}, {542, 960}});
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(taps, 1) << "a small move is not a drag";
    // The listener is told of the 2 pixel move as a drag although the button still counts the
    // press as a tap; the two judge movement differently.
    EXPECT_EQ(recorder.log, "down:BattleBtn drag up");
    EXPECT_EQ(PointerInput::Pending(), 0u);
    // The recorder is a local, while the canvas lives on in the fixture, so it has to be taken off
    // before the test returns.
    canvas->RemoveListener(&recorder);
}

TEST_F(PointerTest, ScrollRectDragsWithinItsLimitsAndTakesTheDragFromAButton) {
    // A 400-high window over 1000-high content whose top starts at the window's top.
    RectTransform& view = Box("View", nullptr, {300, 400});
    view.gameObject().AddComponent<RectMask>();
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = Canvas::CreateObject(scene, "Content", &view.transform());
    // Content is stretched across the window's width and hung from its top edge. Its anchored y is
    // then the distance scrolled: 0 at the top and 1000 - 400 = 600 at the end.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 1000});
    content.SetAnchoredPosition({0, 0});
    scroll.content = &content;
    RectTransform& row = Box("RowBtn", &content.transform(), {300, 100});
    row.SetAnchors({0.5f, 1}, {0.5f, 1});
    row.SetAnchoredPosition({0, -50});
    int taps = 0;
    row.gameObject().AddComponent<Button>().AddListener([&](Button&) { ++taps; });
    const float top = 960 - 200;  // the window's top edge in canvas pixels

    struct Case {
        const char* what;
        float dragBy;  // pointer moves up by this much (content scrolls up)
        float expectedY;
    };
    const Case cases[] = {
        {"up by 250", 250, 250},
        {"past the end stops at 600", 900, 600},
        {"down past the top stops at 0", -900, 0},
    };
    float at = 0.f;
    for (const Case& c : cases) {
        // Starts from where the last case ended. Normalized position runs from 1 at the top to 0
        // at the end, so y 250 is 1 - 250 / 600, about 0.583.
        scroll.SetVerticalNormalizedPosition(at == 0.f ? 1.f : 1.f - at / 600.f);
        // In the first case this is the middle of the row's button, so the scroll has to take the
        // press away from it. Later cases start scrolled by 250 and 600, with the row above the
        // window.
        Send(PointerPhase::Down, {540, top + 50});
        Send(PointerPhase::Move, {540, top + 50 - c.dragBy * 0.5f});
        // Pixel y shrinks as the pointer goes up: a drag by 250 runs from 810 through 685 to 560.
        // From y 250, a drag by 900 would reach 1150 and is held at 600.
        Send(PointerPhase::Move, {540, top + 50 - c.dragBy});
        Send(PointerPhase::Up, {540, top + 50 - c.dragBy});
        EXPECT_NEAR(content.anchoredPosition().y, c.expectedY, 1e-3f) << c.what;
        at = c.expectedY;
    }
    EXPECT_EQ(taps, 0) << "a drag is not a tap";
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.f, 1e-5f);

    content.SetSizeDelta({0, 200});  // shorter than the window: pinned to the top
    content.SetAnchoredPosition({0, -50});
    scroll.Clamp();
    EXPECT_NEAR(content.anchoredPosition().y, 0.f, 1e-3f);
}

TEST_F(PointerTest, ScrollRectGlidesAfterAFlingAndStaysInside) {
    RectTransform& view = Box("View", nullptr, {300, 400});
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = Canvas::CreateObject(scene, "Content", &view.transform());
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 3000});
    content.SetAnchoredPosition({0, 0});
    scroll.content = &content;
    Send(PointerPhase::Down, {540, 900});
    for (int i = 1; i <= 5; ++i) {
        // Moves 20 pixels per tick of 1/60 second, a speed of 1200 pixels a second, for the glide
        // to continue from.
        Send(PointerPhase::Move, {540, 900.f - 20.f * static_cast<float>(i)});
        scene.Tick(1.0 / 60.0);
    }
    Send(PointerPhase::Up, {540, 800});
    const float released = content.anchoredPosition().y;
    EXPECT_NEAR(released, 100.f, 1e-3f);
    for (int i = 0; i < 30; ++i) scene.Tick(1.0 / 60.0);
    EXPECT_GT(content.anchoredPosition().y, released + 50.f) << "keeps moving after release";
    for (int i = 0; i < 600; ++i) scene.Tick(1.0 / 60.0);
    EXPECT_EQ(scroll.velocity(), glm::vec2(0.f)) << "comes to rest";
    // The limit is the content height less the window height, 3000 - 400 = 2600, and the glide
    // must not carry past it.
    EXPECT_LE(content.anchoredPosition().y, 2600.f + 1e-3f);
}

TEST_F(PointerTest, PointerAreasGetEveryMoveAndHiddenGroupsTakeNoHits) {
    RectTransform& zone = Box("JoystickZone", nullptr, {1080, 1000});
    PointerArea& area = zone.gameObject().AddComponent<PointerArea>();
    std::vector<glm::vec2> moves;
    bool down = false;
    area.onDown = [&](const PointerEventData&) { down = true; };
    area.onDrag = [&](const PointerEventData& e) { moves.push_back(e.position); };
    area.onUp = [&](const PointerEventData&) { down = false; };
    Send(PointerPhase::Down, {540, 960});
    Send(PointerPhase::Move, {543, 960});  // under the drag threshold: still reported
    Send(PointerPhase::Move, {600, 960});
    EXPECT_TRUE(down);
    EXPECT_EQ(moves, (std::vector<glm::vec2>{{543, 960}, {600, 960}}));
    zone.gameObject().SetActive(false);  // hidden while held: it lets go
    EXPECT_FALSE(down);
    // Ends the press on the canvas while the zone is still hidden, so no held pointer is left when
    // the zone comes back.
    Send(PointerPhase::Up, {600, 960});
    zone.gameObject().SetActive(true);

    RectTransform& popup = Box("PopUp", nullptr, {400, 400});
    CanvasGroup& group = popup.gameObject().AddComponent<CanvasGroup>();
    // The popup lies on top of the zone, but while its group does not block raycasts the hit falls
    // through to the zone.
    group.blocksRaycasts = false;
    EXPECT_EQ(HitNames({540, 960}), std::vector<std::string>{"JoystickZone:Untagged"});
    group.blocksRaycasts = true;
    EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"PopUp:Untagged", "JoystickZone:Untagged"}));
}
