/*
 * Builds small trees of rectangles under a Canvas and checks where they land, which quads they
 * produce and what a hit test finds. Tests set anchors, pivot, size and offset and then read
 * results straight away: the scene is never ticked, so each read must reflect earlier changes by
 * itself. Two systems meet in the numbers: anchored positions count y upwards, while canvas pixels
 * count y downwards, with the middle of the canvas at (540, 960).
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundMask.h"

using namespace engine;

namespace {

// Allows a thousandth of a pixel on each axis, since the positions come out of float arithmetic;
// the label tells which case or step failed.
void ExpectVec(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class LayoutTest : public FreshStart {
  protected:
    void SetUp() override {
        Scene::Batch batch(scene);
        canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
        // A new panel sits in the middle of the canvas, which is why the expected positions below
        // are counted from (540, 960).
        panel = &Canvas::CreateObject(scene, "Panel", &canvas->transform());
    }
    Scene scene;
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
};

}  // namespace

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheRectangle) {
    // A panel 400 x 300 in the middle; its child laid out in several ways against it.
    panel->SetSizeDelta({400.f, 300.f});
    RectTransform& child = Canvas::CreateObject(scene, "Child", &panel->transform());
    struct Case {
        const char* what;
        // The size is the span between the anchors plus sizeDelta. With equal anchors the span is
        // 0 and sizeDelta is the size; stretched over 400 x 300, a delta of -20 gives 380 x 280.
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        glm::vec2 canvasCenter;  // centre of the child's box in canvas pixels (y down)
        glm::vec2 size;
    };
    // The panel covers x 340 to 740 and y 810 to 1110 in canvas pixels. For "bottom left, offset"
    // the anchor is (340, 1110), the offset moves the pivot to (350, 1090), and the centre lies
    // half a size right and up, at (400, 1065).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {540, 960}, {100, 50}},
        {"top right corner, pivot top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {0, 0},
         {690, 835},
         {100, 50}},
        {"bottom left, offset", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {400, 1065}, {100, 50}},
        {"stretched with a margin of 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {540, 960},
         {380, 280}},
        {"stretched across the top, 60 high",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 60},
         {0, 0},
         {540, 840},
         {400, 60}},
    };
    for (const Case& c : cases) {
        // One child serves all the cases, so each pass sets every input and nothing carries over
        // from the case before.
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchored);
        const UiRect box = canvas->CanvasBounds(child);
        ExpectVec(box.center(), c.canvasCenter, c.what);
        ExpectVec(child.size(), c.size, c.what);
        ExpectVec(child.anchoredPosition(), c.anchored, c.what);
    }
}

TEST_F(LayoutTest, ResizingAParentKeepsItsChildrenPinnedToTheirAnchors) {
    panel->SetSizeDelta({400.f, 300.f});
    RectTransform& corner = Canvas::CreateObject(scene, "Corner", &panel->transform());
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetSizeDelta({50, 50});
    corner.SetAnchoredPosition({-25, -25});
    // The right edge moves from 740 to 840 and the top stays at 810. The corner child keeps its
    // offset of 25 inwards on both axes, so its centre lands at (815, 835).
    panel->SetSizeDelta({600.f, 300.f});
    ExpectVec(corner.anchoredPosition(), {-25, -25}, "anchored position kept");
    ExpectVec(canvas->CanvasBounds(corner).center(), {540 + 300 - 25, 960 - 150 + 25}, "follows the corner");
    panel->SetSize({200.f, 100.f});
    ExpectVec(panel->size(), {200, 100}, "SetSize");
}

TEST_F(LayoutTest, ARememberedRectangleFollowsWhateverItHangsOn) {
    panel->SetSizeDelta({400.f, 300.f});
    // Stretches over the whole parent, so the size read is the parent's size plus delta and any
    // change further up shows in it.
    auto stretched = [&](const char* name, Transform* parent, glm::vec2 delta) -> RectTransform& {
        RectTransform& rt = Canvas::CreateObject(scene, name, parent);
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta(delta);
        return rt;
    };
    RectTransform& fill = stretched("Fill", &panel->transform(), {-20, -20});
    ExpectVec(fill.size(), {380, 280}, "first read");
    // Each change below lies above the rectangle read, which the read before it remembered.
    panel->SetSizeDelta({200.f, 100.f});
    ExpectVec(fill.size(), {180, 80}, "parent resized");
    // Middle has the same size as the panel, so moving fill below it must leave fill at 180 x 80.
    RectTransform& middle = stretched("Middle", &panel->transform(), {0, 0});
    fill.transform().SetParent(&middle.transform());
    ExpectVec(fill.size(), {180, 80}, "moved under another parent");
    // The change is now two levels above fill and has to pass through middle, whose own settings
    // stay as they were.
    panel->SetSizeDelta({300.f, 200.f});
    ExpectVec(fill.size(), {280, 180}, "grandparent resized");
    RectTransform& big = Canvas::CreateObject(scene, "Big", &canvas->transform());
    big.SetSizeDelta({500.f, 400.f});
    middle.transform().SetParent(&big.transform());
    ExpectVec(fill.size(), {480, 380}, "parent moved under another grandparent");
    GameObject& bare = scene.CreateObject("Bare", &canvas->transform());
    // A parent without a rectangle counts as size 0, so middle shrinks to 0 and fill to its bare
    // delta. The negative size is kept, not clamped.
    middle.transform().SetParent(&bare.transform());
    ExpectVec(fill.size(), {-20, -20}, "parent under an object without a rectangle");
    // No parent changes here: adding the component alone must make the remembered sizes below it
    // out of date.
    bare.AddComponent<RectTransform>();  // 100 x 100 by default
    ExpectVec(fill.size(), {80, 80}, "that object given a rectangle");
}

TEST_F(LayoutTest, ComponentsOfTheCanvasAreFoundByKindAsByTheirClass) {
    RectTransform& box = Canvas::CreateObject(scene, "Box", &panel->transform());
    Image& image = box.gameObject().AddComponent<Image>();
    GameObject& o = box.gameObject();
    EXPECT_EQ(o.GetComponent<Graphic>(), &image) << "a derived class is found as its kinded base";
    EXPECT_EQ(o.GetComponent<Image>(), &image) << "and as itself";
    EXPECT_EQ(o.GetComponent<RectTransform>(), &box);
    EXPECT_EQ(o.GetComponent<RectMask>(), nullptr) << "another kind is not";
    EXPECT_EQ(o.GetComponent<RoundMask>(), nullptr);
    // The lookup just before found none, and that answer must not stick once the component is
    // added.
    RoundMask& round = o.AddComponent<RoundMask>();
    EXPECT_EQ(o.GetComponent<RoundMask>(), &round);
    std::vector<Graphic*> graphics;
    // The search goes down from the panel and fills the vector passed in; box's image is the only
    // graphic there.
    panel->gameObject().GetComponentsInChildren<Graphic>(graphics);
    EXPECT_EQ(graphics, std::vector<Graphic*>{&image});
    // The search upwards begins at the object itself, so it returns box and not the panel above
    // it.
    EXPECT_EQ(box.gameObject().GetComponentInParent<RectTransform>(), &box);
    EXPECT_EQ(image.rectTransform(), &box);
}

TEST_F(LayoutTest, CanvasWorldSpaceHasAHundredPixelsToAUnit) {
    panel->SetSizeDelta({100.f, 100.f});
    panel->SetAnchoredPosition({200.f, -100.f});
    // The middle of the canvas is the world origin here: 200 pixels right are 2 units, and 100
    // pixels down are -1.
    EXPECT_NEAR(panel->transform().position().x, 2.f, 1e-5f);
    EXPECT_NEAR(panel->transform().position().y, -1.f, 1e-5f);
    // Moving in world space (half a unit down) moves the anchored position by 50.
    panel->transform().SetPosition(panel->transform().position() - glm::vec3(0.f, 0.5f, 0.f));
    ExpectVec(panel->anchoredPosition(), {200.f, -150.f}, "moved in world space");
    // World y points up and canvas y down: 540 + 200 = 740 and 960 + 150 = 1110.
    ExpectVec(canvas->WorldToCanvas(panel->transform().position()), {740.f, 1110.f}, "canvas pixel");
    // Five pixels less in canvas y means five up in the panel's own space, so the sign turns.
    ExpectVec(canvas->CanvasToLocal(*panel, {740.f + 10.f, 1110.f - 5.f}), {10.f, 5.f}, "into local space");
}

TEST_F(LayoutTest, CanvasBoundsFollowTheRectangleItsParentsAndTheCanvas) {
    RectTransform& box = Canvas::CreateObject(scene, "Box", &panel->transform());
    box.SetSizeDelta({100.f, 50.f});
    ExpectVec(canvas->CanvasBounds(box).center(), {540, 960}, "first read");
    // Nothing changed since the last read, so this one may use a remembered result and must still
    // agree.
    ExpectVec(canvas->CanvasBounds(box).size, {100, 50}, "read again");
    panel->SetAnchoredPosition({200.f, -100.f});
    ExpectVec(canvas->CanvasBounds(box).center(), {740, 1060}, "parent moved");
    box.SetSizeDelta({40.f, 40.f});
    ExpectVec(canvas->CanvasBounds(box).size, {40, 40}, "resized");
    // Scale counts in the canvas bounds: the box's sizeDelta stays at 40 while its bounds double
    // to 80.
    panel->transform().SetLocalScale(glm::vec3(2.f));
    ExpectVec(canvas->CanvasBounds(box).size, {80, 80}, "parent scaled");
}

TEST_F(LayoutTest, QuadsComeInTreeOrderAndMasksCutThem) {
    panel->SetSizeDelta({200.f, 200.f});
    panel->gameObject().AddComponent<Image>().color = {1, 0, 0, 1};
    panel->gameObject().AddComponent<RectMask>();
    RectTransform& inside = Canvas::CreateObject(scene, "Inside", &panel->transform());
    inside.SetSizeDelta({100.f, 400.f});  // sticks out above and below the mask
    Image& img = inside.gameObject().AddComponent<Image>();
    img.color = {0, 1, 0, 1};
    RectTransform& bar = Canvas::CreateObject(scene, "Bar", &canvas->transform());
    bar.SetSizeDelta({100.f, 20.f});
    Image& fill = bar.gameObject().AddComponent<Image>();
    fill.type = ImageType::Filled;
    // Only the filled share of the bar becomes a quad: a quarter of 100 pixels is 25.
    fill.fillAmount = 0.25f;
    RectTransform& hidden = Canvas::CreateObject(scene, "Hidden", &canvas->transform());
    hidden.gameObject().AddComponent<Image>();
    // An inactive object yields no quad, so the four images give three.
    hidden.gameObject().SetActive(false);

    // The result is a reference to a buffer that the next BuildQuads call fills again, so anything
    // needed from it must be read before then.
    const std::vector<Quad2D>& quads = canvas->BuildQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, glm::vec4(1, 0, 0, 1)) << "parent first";
    // The inner image spans y 760 to 1160 and the mask 860 to 1060. Corner 0 is the top left and
    // corner 2 the bottom right; x stays uncut.
    EXPECT_EQ(quads[1].corners[0], glm::vec2(490.f, 860.f)) << "cut at the mask's top";
    EXPECT_EQ(quads[1].corners[2], glm::vec2(590.f, 1060.f)) << "cut at the mask's bottom";
    // 100 of the 400 pixels are cut off at each end, so the texture range shrinks to 0.25 to 0.75
    // and the picture keeps its scale.
    EXPECT_NEAR(quads[1].uv0.y, 0.25f, 1e-5f) << "texture cut to match";
    EXPECT_NEAR(quads[1].uv1.y, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(quads[2].corners[1].x - quads[2].corners[0].x, 25.f) << "a quarter filled";
    const void* buffer = quads.data();
    canvas->BuildQuads();
    EXPECT_EQ(canvas->BuildQuads().data(), buffer) << "the buffer is reused";
}

// A round mask hands its circle to every quad below it, drops those wholly outside the circle, and hit tests
// only inside it; the masked object itself and what lies beside it are not cut.
TEST_F(LayoutTest, ARoundMaskClipsItsChildrenToItsCircle) {
    panel->SetSizeDelta({300.f, 200.f});  // the circle fits the shorter side, less the inset: radius 98
    Image& back = panel->gameObject().AddComponent<Image>();
    // Keeps the panel's own image out of the hits, since it also covers points that lie outside
    // the circle.
    back.raycastTarget = false;
    panel->gameObject().AddComponent<RoundMask>().inset = 2.f;
    const auto child = [&](const char* name, glm::vec2 at, glm::vec2 size) -> Image& {
        RectTransform& r = Canvas::CreateObject(scene, name, &panel->transform());
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(at);
        return r.gameObject().AddComponent<Image>();
    };
    // Covers the whole circle and every probe point below, so only the mask decides whether it is
    // hit.
    child("Across", {0.f, 0.f}, {400.f, 400.f});
    // Its corner nearest the middle is at offset (135, 85), about 160 pixels away and well beyond
    // the radius of 98.
    child("InTheCorner", {140.f, 90.f}, {10.f, 10.f});  // inside the rectangle, outside the circle
    RectTransform& beside = Canvas::CreateObject(scene, "Beside", &canvas->transform());
    beside.SetSizeDelta({10.f, 10.f});
    beside.SetAnchoredPosition({0.f, 300.f});
    beside.gameObject().AddComponent<Image>();

    const std::vector<Quad2D>& quads = canvas->BuildQuads();
    ASSERT_EQ(quads.size(), 3u) << "the corner quad is dropped";
    // A roundClip of zero marks a quad that no circle cuts.
    EXPECT_EQ(quads[0].roundClip, glm::vec3(0.f)) << "the masked object itself";
    EXPECT_EQ(quads[1].roundClip, glm::vec3(540.f, 960.f, 98.f));
    EXPECT_EQ(quads[2].roundClip, glm::vec3(0.f)) << "beside the mask";

    std::vector<UiHit> hits;
    // On the diagonal, an offset of 68 on both axes is about 96.2 from the centre and inside 98,
    // while 70 is about 99 and outside. The last point is 140 away, yet still within the panel's
    // rectangle.
    const struct {
        glm::vec2 at;
        bool hit;
    } probes[] = {
        {{540.f, 960.f}, true}, {{608.f, 1028.f}, true}, {{610.f, 1030.f}, false}, {{680.f, 960.f}, false}};
    for (const auto& probe : probes) {
        // The same vector serves all the probes, so the call must drop old hits; otherwise the
        // misses would still find "Across" in front.
        canvas->RaycastAll(probe.at, hits);
        const bool across = !hits.empty() && hits.front().gameObject->name == "Across";
        EXPECT_EQ(across, probe.hit) << probe.at.x << "," << probe.at.y;
    }
}
