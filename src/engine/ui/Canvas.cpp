/*
 * Flattens the tree of interface objects under a canvas into a list of graphics with their
 * inherited clip, round mask, opacity and hit flag, and uses that list both ways: front to back
 * order reversed for hit tests, and in drawing order for building quads. Pointer events run
 * through the hit test to find a handler for the press and one for the drag, which then follow the
 * pointer until its release. Both list users share the scratch buffer drawn_, and event handling
 * shares hits_, so neither holds its contents across calls. The static main_ decides which canvas
 * reads the input queue.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundMask.h"

namespace engine {

const std::string& UiHit::tag() const {
    return gameObject->tag.str();
}

RectTransform& Canvas::CreateObject(Scene& scene, const std::string& name, Transform* parent) {
    GameObject& o = scene.CreateObject(name, parent);
    return o.AddComponent<RectTransform>();
}

void Canvas::Awake() {
    // A canvas made an overlay before this runs never claims the main slot here; one made an
    // overlay later gives the slot up in MakeOverlay.
    if (!main_ && !isOverlay_) main_ = this;
    RectTransform& rt = rectTransform();
    rt.SetAnchors(glm::vec2(0.f), glm::vec2(0.f));
    rt.SetPivot(glm::vec2(0.5f));
    size_ = lastSize_;
    rt.SetSizeDelta(size_);
    transform().SetLocalScale(glm::vec3(1.f / kPixelsPerWorldUnit));
    quads_.reserve(1024);
    graphicStarts_.reserve(256);
    drawn_.reserve(256);
    hits_.reserve(32);
}

// Each slot is cleared only if it points here, so destroying a replaced canvas leaves its
// successor in place. An emptied main slot stays empty until another canvas wakes or calls
// MakeMain.
void Canvas::OnDestroy() {
    if (main_ == this) main_ = nullptr;
    if (overlay_ == this) overlay_ = nullptr;
}

void Canvas::MakeOverlay() {
    isOverlay_ = true;
    if (main_ == this) main_ = nullptr;
    overlay_ = this;
}

void Canvas::MakeMain() {
    isOverlay_ = false;
    if (overlay_ == this) overlay_ = nullptr;
    main_ = this;
}

void Canvas::Resize(glm::vec2 size) {
    // Recorded before the early return, so canvases made later start at this size even when this
    // one already has it.
    lastSize_ = size;
    if (size == size_) return;
    size_ = size;
    rectTransform().SetSizeDelta(size);
}

RectTransform& Canvas::rectTransform() const {
    if (!rect_) {
        rect_ = gameObject().GetComponent<RectTransform>();
        if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
    }
    return *rect_;
}

// Canvas pixels have their origin at the top left with y down, local space at the centre with y
// up. On a 1080 x 1920 canvas pixel (0, 0) becomes local (-540, 960), which the scale set in Awake
// turns into (-5.4, 9.6) world units from the centre, if no parent scales or rotates it.
glm::vec3 Canvas::CanvasToWorld(glm::vec2 p) const {
    return transform().TransformPoint({p.x - size_.x * 0.5f, size_.y * 0.5f - p.y, 0.f});
}

glm::vec2 Canvas::WorldToCanvas(glm::vec3 world) const {
    const glm::vec3 local = transform().InverseTransformPoint(world);
    return {local.x + size_.x * 0.5f, size_.y * 0.5f - local.y};
}

glm::vec2 Canvas::CanvasToLocal(const RectTransform& rect, glm::vec2 p) const {
    return glm::vec2(rect.transform().InverseTransformPoint(CanvasToWorld(p)));
}

UiRect Canvas::CanvasBounds(const RectTransform& rect) const {
    // The fixed interface and the bars over the rivals are measured every frame, and most of them stand
    // still.
    RectTransform::CanvasBoundsSeen& seen = rect.boundsSeen_;
    const RectTransform::CanvasBoundsSeen now{this,
                                              RectTransform::LayoutVersion(),
                                              Transform::hierarchyVersion(),
                                              rect.transform().poseVersion(),
                                              transform().poseVersion(),
                                              {}};
    // One measurement is kept per rectangle, on the rectangle itself, so a request from another
    // canvas replaces it. A difference in any of the five values forces a new measurement.
    if (seen.canvas == now.canvas && seen.layout == now.layout && seen.hierarchy == now.hierarchy &&
        seen.pose == now.pose && seen.canvasPose == now.canvasPose)
        return seen.bounds;
    seen = now;
    seen.bounds = MeasureBounds(rect);
    return seen.bounds;
}

UiRect Canvas::MeasureBounds(const RectTransform& rect) const {
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    // Starting from a real corner, not from zero, keeps the origin out of the box. All four
    // corners are compared because the y flip and any rotation change which of them is the lowest
    // or highest.
    glm::vec2 lo = WorldToCanvas(corners[0]), hi = lo;
    for (const glm::vec3& c : corners) {
        const glm::vec2 p = WorldToCanvas(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect::FromMinMax(lo, hi);
}

// Walks depth first, adding a parent before its children, which gives the drawing order. The
// inherited state is passed by value, so what one branch adds never reaches its siblings; an
// inactive object drops its whole branch.
void Canvas::Collect(Transform& t, const UiRect* clip, glm::vec3 round, float alpha, bool hits,
                     std::vector<Drawn>& out) const {
    GameObject& o = t.gameObject();
    if (!o.activeSelf()) return;
    if (CanvasGroup* group = o.GetComponent<CanvasGroup>(); group && group->enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 leaves 0.25. Hits can only be turned off on the
        // way down, never back on by an inner group.
        alpha *= group->alpha;
        hits = hits && group->blocksRaycasts;
    }
    // Added before the masks of the same object are read, so a mask cuts the descendants but not
    // its own graphic. Graphics without a rectangle are left out, which lets RaycastAll use the
    // rectangle unchecked.
    if (Graphic* g = o.GetComponent<Graphic>(); g && g->enabled() && g->rectTransform())
        out.push_back({g, clip ? *clip : UiRect{}, clip != nullptr, round, alpha, hits});
    // Declared outside the mask block because clip may point to it throughout the recursion below.
    // Drawn entries copy the box, as it is gone when this call returns.
    UiRect inner;
    if (RectMask* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
        if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
            inner = CanvasBounds(*rt);
            if (clip) inner = inner.Intersect(*clip);
            clip = &inner;
        }
    }
    if (RoundMask* mask = o.GetComponent<RoundMask>(); mask && mask->enabled()) {
        if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
            const UiRect box = CanvasBounds(*rt);
            // An inner round mask replaces the outer one, while rectangular masks intersect. A 200
            // x 120 box with an inset of 4 gives a radius of 56.
            round = glm::vec3(box.center(), 0.5f * std::min(box.size.x, box.size.y) - mask->inset);
        }
    }
    for (Transform* child : t.children()) Collect(*child, clip, round, alpha, hits, out);
}

void Canvas::RaycastAll(glm::vec2 p, std::vector<UiHit>& out) const {
    out.clear();
    if (!gameObject().activeInHierarchy()) return;
    drawn_.clear();
    Collect(transform(), nullptr, glm::vec3(0.f), 1.f, true, drawn_);
    const glm::vec3 world = CanvasToWorld(p);
    // The last drawn lies on top, so walking backwards yields the topmost first. Alpha is not
    // consulted: a fully faded graphic still takes hits unless its group blocks them.
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->hits) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->round.z > 0.f && glm::distance(p, glm::vec2(it->round)) > it->round.z) continue;
        if (it->graphic->rectTransform()->ContainsWorldPoint(world))
            out.push_back({&it->graphic->gameObject(), it->graphic});
    }
}

std::vector<Quad2D>& Canvas::BuildQuads() {
    quads_.clear();
    graphicStarts_.clear();
    if (!gameObject().activeInHierarchy()) return quads_;
    drawn_.clear();
    Collect(transform(), nullptr, glm::vec3(0.f), 1.f, true, drawn_);
    // Canvas-local (centre origin, y up) to canvas pixels (top left origin, y down).
    glm::mat4 toPixels(1.f);
    // Flips y and moves the origin to the corner, as WorldToCanvas does for single points: on a
    // 1080 x 1920 canvas local (0, 0) lands on (540, 960).
    toPixels[1][1] = -1.f;
    toPixels[3] = glm::vec4(size_.x * 0.5f, size_.y * 0.5f, 0.f, 1.f);
    const glm::mat4 worldToPixels = toPixels * glm::inverse(transform().localToWorldMatrix());
    QuadBuilder builder(quads_);
    for (const Drawn& d : drawn_) {
        Graphic& g = *d.graphic;
        // Taken before Populate, so a graphic that adds no quads shares its start with the next
        // one.
        graphicStarts_.push_back(static_cast<uint32_t>(quads_.size()));
        builder.Begin(worldToPixels * g.transform().localToWorldMatrix(), d.clipped ? &d.clip : nullptr,
                      g.tint() * glm::vec4(1.f, 1.f, 1.f, d.alpha), d.round);
        // Populate must not hit test this canvas: RaycastAll would refill drawn_ while this loop
        // is walking it.
        g.Populate(builder);
    }
    return quads_;
}

// Adding a listener twice has no further effect. The canvas does not own it, so it must be removed
// before it is destroyed.
void Canvas::AddListener(PointerListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void Canvas::RemoveListener(PointerListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Canvas::Update() {
    if (main_ != this) return;  // the queue is read once: the main canvas takes every event
    PointerEvent e;
    while (PointerInput::Poll(e)) HandlePointer(e);
}

// Climbs from the hit object to the root and takes the nearest enabled handler that fits, so a
// press can go to a child while the drag goes to its ancestor. The component is returned too,
// since Alive needs it to reach the object.
Canvas::Found Canvas::FindHandler(GameObject* from, Want want) {
    for (GameObject* o = from; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !c->isActiveAndEnabled()) continue;
            if (want == Want::Press || (want == Want::Drag && h->wantsDrag()) ||
                (want == Want::Scroll && h->wantsScroll()))
                return {h, c.get()};
        }
    }
    return {};
}

// False for an empty Found. Handlers can destroy or disable objects in mid gesture, so
// HandlePointer asks again at later steps.
bool Canvas::Alive(const Found& f) const {
    return f.handler && !f.component->gameObject().destroyed() && f.component->isActiveAndEnabled();
}

void Canvas::HandlePointer(const PointerEvent& e) {
    const int id = static_cast<int>(e.pointerId);
    // One pointer at a time: others wait for its release. A wheel turn presses nothing and always goes
    // through.
    if (pressed_ && id != data_.pointerId && e.phase != PointerPhase::Scroll) return;
    switch (e.phase) {
        case PointerPhase::Scroll: {
            RaycastAll(e.canvas, hits_);
            const Found wheel = FindHandler(hits_.empty() ? nullptr : hits_.front().gameObject, Want::Scroll);
            if (!Alive(wheel)) return;
            // A separate record, so a wheel turn during a press leaves data_ untouched.
            PointerEventData over;
            over.pointerId = id;
            over.position = over.pressPosition = e.canvas;
            over.canvas = this;
            wheel.handler->OnScroll(over, e.scroll);
            break;
        }
        case PointerPhase::Down: {
            if (pressed_) {
                // The release of the last press was lost (the window lost the mouse): end it where it was.
                PointerEvent up = e;
                up.phase = PointerPhase::Up;
                // The click test then looks under the old press, not under the new one.
                up.canvas = data_.position;
                HandlePointer(up);
            }
            RaycastAll(e.canvas, hits_);
            // Set even when nothing was hit, so listeners still follow a press on empty space.
            pressed_ = true;
            dragTaken_ = false;
            data_ = PointerEventData{};
            data_.pointerId = id;
            data_.position = data_.pressPosition = e.canvas;
            data_.canvas = this;
            data_.pressObject = hits_.empty() ? nullptr : hits_.front().gameObject;
            press_ = FindHandler(data_.pressObject, Want::Press);
            drag_ = FindHandler(data_.pressObject, Want::Drag);
            if (Alive(press_)) press_.handler->OnPointerDown(data_);
            // By index, because a listener may add another and the vector may then reallocate; the
            // new one is called too.
            for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnPointerDown(data_);
            break;
        }
        case PointerPhase::Move: {
            if (!pressed_) return;
            data_.delta = e.canvas - data_.position;
            data_.position = e.canvas;
            // Measured from the press, not from the last move: from (100, 100) to (106, 108) is
            // exactly 10 and starts a drag. Without a drag handler dragTaken_ stays false, so the
            // release can still click.
            if (!data_.dragging && glm::distance(e.canvas, data_.pressPosition) >= kDragThreshold) {
                data_.dragging = true;
                if (Alive(drag_)) {
                    dragTaken_ = true;
                    // A handler that takes both press and drag is not cancelled by its own drag.
                    if (drag_.handler != press_.handler && Alive(press_))
                        press_.handler->OnPointerCancel(data_);
                    drag_.handler->OnBeginDrag(data_);
                }
            }
            // A handler that wants every move gets those below the threshold too. The move that
            // starts a drag delivers OnBeginDrag and then OnDrag.
            if ((dragTaken_ || (Alive(drag_) && drag_.handler->wantsEveryMove())) && Alive(drag_))
                drag_.handler->OnDrag(data_);
            for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnDrag(data_);
            break;
        }
        case PointerPhase::Up: {
            if (!pressed_) return;
            data_.delta = e.canvas - data_.position;
            data_.position = e.canvas;
            // Cleared before the calls, so isPointerDown is already false inside them.
            pressed_ = false;
            if (Alive(press_)) press_.handler->OnPointerUp(data_);
            if (dragTaken_ && Alive(drag_)) drag_.handler->OnEndDrag(data_);
            if (!dragTaken_ && Alive(press_)) {
                // A click needs the release to resolve to the handler that was pressed. The hit
                // test is made anew after OnPointerUp, which may have changed the interface.
                RaycastAll(e.canvas, hits_);
                const Found over =
                    FindHandler(hits_.empty() ? nullptr : hits_.front().gameObject, Want::Press);
                if (over.handler == press_.handler) press_.handler->OnPointerClick(data_);
            }
            for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnPointerUp(data_);
            press_ = drag_ = Found{};
            break;
        }
    }
}

}  // namespace engine
