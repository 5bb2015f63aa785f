/*
 * Turns box overlaps into calls to SetCellActive, made only when a cell's overlap changes. A
 * physics step first measures the cells into now_, then compares that with touching_, the memory
 * of the last step. LetGo wipes that memory without calling a cell, so a cell overlapped
 * afterwards counts as newly reached and is switched on again.
 */
#include "game/arena/GridCellDetector.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/GridCell.h"

namespace Tavrin {

GridCellDetector::Extent GridCellDetector::ExtentOf(const engine::BoxCollider& box) {
    // The absolute scale keeps half sides positive under mirroring: size 4 at scale -2 gives 4.
    return {box.worldCenter(), 0.5f * box.size * glm::abs(box.transform().lossyScale())};
}

// Cells lie still: each is measured again only when it moved or was resized.
const GridCellDetector::Extent& GridCellDetector::Measured(CellBox& cell) {
    const uint64_t version = cell.box->transform().poseVersion();
    // A new entry holds a size of -1, which no ordinary box has, so its first call measures even
    // at pose version 0.
    if (cell.version != version || cell.size != cell.box->size) {
        cell.version = version;
        cell.size = cell.box->size;
        cell.extent = ExtentOf(*cell.box);
    }
    return cell.extent;
}

namespace {

// Touching counts, as it does for triggers.
bool Overlap(const glm::vec3& centreA, const glm::vec3& halfA, const glm::vec3& centreB,
             const glm::vec3& halfB) {
    // Centres 10 apart with halves 6 and 4 give a gap of 0, which still overlaps.
    const glm::vec3 gap = glm::abs(centreA - centreB) - (halfA + halfB);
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
    // The cache is rebuilt when the count changes, so the field must keep the same cells in the
    // same order otherwise.
    if (cellBoxes_.size() != cells.size()) {
        cellBoxes_.clear();
        for (GridCell* cell : cells)
            cellBoxes_.push_back(
                {cell->gameObject().GetComponent<engine::BoxCollider>(), 0, glm::vec3(-1.f), {}});
        touching_.assign(cells.size(), 0);
        now_.assign(cells.size(), 0);
    }
    const Extent mine = ExtentOf(*boxCollider);
    for (size_t i = 0; i < cells.size(); ++i) {
        CellBox& cell = cellBoxes_[i];
        const bool on = cell.box && cell.box->isActiveAndEnabled();
        if (!on) {
            touching_[i] = now_[i] = 0;  // a cell switched off is let go without a call
            continue;
        }
        const Extent& theirs = Measured(cell);
        now_[i] = Overlap(mine.centre, mine.half, theirs.centre, theirs.half);
    }
    // Cells left first, then cells reached.
    for (size_t i = 0; i < cells.size(); ++i)
        if (touching_[i] && !now_[i]) {
            touching_[i] = 0;
            cells[i]->SetCellActive(false);
        }
    // Switching a cell on may spawn an entry bonus, so the cells left behind are already off by
    // then.
    for (size_t i = 0; i < cells.size(); ++i)
        if (!touching_[i] && now_[i]) {
            touching_[i] = 1;
            cells[i]->SetCellActive(true);
        }
}

}  // namespace Tavrin
