#include "game/arena/GridCellDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/GridCell.h"

namespace Tavrin {

namespace {

struct Extent {
    glm::vec3 centre, half;
};

Extent ExtentOf(const engine::BoxCollider& box) {
    return {box.worldCenter(), 0.5f * box.size * glm::abs(box.transform().lossyScale())};
}

// Touching counts, as it does for triggers.
bool Overlap(const Extent& a, const Extent& b) {
    const glm::vec3 gap = glm::abs(a.centre - b.centre) - (a.half + b.half);
    return gap.x <= 0.f && gap.y <= 0.f && gap.z <= 0.f;
}

}  // namespace

void GridCellDetector::SetIsEnabled(bool value) {
    isEnabled_ = value;
    if (!boxCollider) boxCollider = gameObject().GetComponent<engine::BoxCollider>();
    if (boxCollider) boxCollider->SetEnabled(value);
    if (!value) LetGo();
}

void GridCellDetector::OnDisable() {
    LetGo();
}

void GridCellDetector::LetGo() {
    std::fill(touching_.begin(), touching_.end(), 0);
}

void GridCellDetector::FixedUpdate() {
    if (!boxCollider) boxCollider = gameObject().GetComponent<engine::BoxCollider>();
    if (!boxCollider || !boxCollider->isActiveAndEnabled() || !field) {
        LetGo();
        return;
    }
    const std::vector<GridCell*>& cells = field->cells;
    if (cellBoxes_.size() != cells.size()) {
        cellBoxes_.clear();
        for (GridCell* cell : cells)
            cellBoxes_.push_back(cell->gameObject().GetComponent<engine::BoxCollider>());
        touching_.assign(cells.size(), 0);
        now_.assign(cells.size(), 0);
    }
    const Extent mine = ExtentOf(*boxCollider);
    for (size_t i = 0; i < cells.size(); ++i) {
        const engine::BoxCollider* box = cellBoxes_[i];
        const bool on = box && box->isActiveAndEnabled();
        if (!on) touching_[i] = 0;  // a cell switched off is let go without a call
        now_[i] = on && Overlap(mine, ExtentOf(*box));
    }
    // Cells left first, then cells reached.
    for (size_t i = 0; i < cells.size(); ++i)
        if (touching_[i] && !now_[i]) {
            touching_[i] = 0;
            cells[i]->SetCellActive(false);
        }
    for (size_t i = 0; i < cells.size(); ++i)
        if (!touching_[i] && now_[i]) {
            touching_[i] = 1;
            cells[i]->SetCellActive(true);
        }
}

}  // namespace Tavrin
