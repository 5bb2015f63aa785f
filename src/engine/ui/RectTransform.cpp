/*
 * Works out interface rectangles from anchors, pivot, size delta and the parent's rectangle, and
 * holds anchored positions steady when that layout changes. The layout setters go through
 * ChangeLayout, which notes the positions of this rectangle and those below it, applies the
 * change, moves the global version on and writes the positions back. rect() remembers its result
 * against that version and the transform hierarchy's, and asks the parent again only when either
 * has moved. gSaved and gLayoutVersion are plain globals, so layout work belongs on one thread.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Keeps the anchored positions of a subtree across a change of layout; reused to spare allocations.
std::vector<std::pair<RectTransform*, glm::vec2>> gSaved;

// Moves on with every change of any rectangle's layout, and with every rectangle made or gone (a parent may
// gain or lose one): a remembered rectangle is good while it stands still.
uint64_t gLayoutVersion = 1;

// A child without a RectTransform ends the descent: rectangles directly under it have no
// parentRect(), so they do not depend on this layout.
void Collect(RectTransform& rt) {
    gSaved.emplace_back(&rt, rt.anchoredPosition());
    for (Transform* child : rt.transform().children())
        if (auto* c = child->gameObject().GetComponent<RectTransform>()) Collect(*c);
}

}  // namespace

uint64_t RectTransform::LayoutVersion() {
    return gLayoutVersion;
}

RectTransform::RectTransform() {
    ++gLayoutVersion;
}

RectTransform::~RectTransform() {
    ++gLayoutVersion;
}

template <typename F>
void RectTransform::ChangeLayout(F&& change) {
    const size_t base = gSaved.size();
    // The old positions must be read before the change, since anchoredPosition() is worked out
    // from the rectangles.
    Collect(*this);
    change();
    // The version moves on before the positions go back; otherwise rect() would answer with the
    // remembered old rectangles.
    ++gLayoutVersion;
    // Parents come before their children, so each child is placed in its parent's new rectangle.
    for (size_t i = base; i < gSaved.size(); ++i) gSaved[i].first->SetAnchoredPosition(gSaved[i].second);
    gSaved.resize(base);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    ChangeLayout([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    ChangeLayout([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    ChangeLayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(glm::vec2 v) {
    ChangeLayout([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    ChangeLayout([&] { sizeDelta_ = v; });
}

void RectTransform::SetSize(glm::vec2 size) {
    const glm::vec2 parentSize = parentRect() ? parentRect()->rect().size : glm::vec2(0.f);
    // With a parent 400 wide, anchors 0 to 1 and a wanted width of 300, the size delta becomes 300
    // - 400 = -100.
    SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return nullptr;
    // A missing parent rectangle is looked up again on each call, so one added later is found.
    if (parentOf_.get() != p || !parentRect_) {
        parentOf_ = p;
        parentRect_ = p->gameObject().GetComponent<RectTransform>();
    }
    return parentRect_;
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return glm::vec2(0.f);
    const UiRect pr = parent->rect();
    // The pivot's share of the way between the anchors: 0.2 and 0.6 with pivot 0.5 give 0.4 of the
    // parent.
    const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min + pr.size * anchor;
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    const glm::vec2 local = AnchorReference() + p;
    const glm::vec3 at = transform().localPosition();
    transform().SetLocalPosition(glm::vec3(local.x, local.y, at.z));
}

UiRect RectTransform::rect() const {
    if (rectLayout_ == gLayoutVersion && rectHierarchy_ == Transform::hierarchyVersion()) return rect_;
    const RectTransform* parent = parentRect();
    const glm::vec2 parentSize = parent ? parent->rect().size : glm::vec2(0.f);
    const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    rect_ = {-pivot_ * size, size};
    rectLayout_ = gLayoutVersion;
    rectHierarchy_ = Transform::hierarchyVersion();
    return rect_;
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const UiRect r = rect();
    const glm::vec2 lo = r.min, hi = r.max();
    const Transform& t = transform();
    out[0] = t.TransformPoint({lo.x, lo.y, 0.f});
    out[1] = t.TransformPoint({lo.x, hi.y, 0.f});
    out[2] = t.TransformPoint({hi.x, hi.y, 0.f});
    out[3] = t.TransformPoint({hi.x, lo.y, 0.f});
}

bool RectTransform::ContainsWorldPoint(glm::vec3 world) const {
    const glm::vec3 local = transform().InverseTransformPoint(world);
    return rect().Contains(glm::vec2(local));
}

}  // namespace engine
