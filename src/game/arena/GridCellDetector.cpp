#include "game/arena/GridCellDetector.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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
    for (uint32_t i : touched_) touching_[i] = 0;
    touched_.clear();
}

void GridCellDetector::Index(const std::vector<GridCell*>& cells) {
    // Another field lets go of what was touched; the same field moved keeps it, to be left or kept below.
    if (cells.size() != cellBoxes_.size()) {
        LetGo();
        touching_.assign(cells.size(), 0);
    }
    cellBoxes_.clear();
    for (GridCell* cell : cells)
        cellBoxes_.push_back(
            {cell->gameObject().GetComponent<engine::BoxCollider>(), 0, glm::vec3(-1.f), {}});
    byX_.resize(cells.size());
    maxHalfX_ = 0.f;
    for (uint32_t i = 0; i < byX_.size(); ++i) {
        byX_[i] = i;
        if (cellBoxes_[i].box) maxHalfX_ = std::max(maxHalfX_, Measured(cellBoxes_[i]).half.x);
    }
    const auto x = [this](uint32_t i) { return cellBoxes_[i].box ? cellBoxes_[i].extent.centre.x : 0.f; };
    std::stable_sort(byX_.begin(), byX_.end(), [&](uint32_t a, uint32_t b) { return x(a) < x(b); });
    centresX_.resize(byX_.size());
    for (size_t k = 0; k < byX_.size(); ++k) centresX_[k] = x(byX_[k]);
    touched_.reserve(cells.size());
    left_.reserve(cells.size());
    reached_.reserve(cells.size());
}

void GridCellDetector::FixedUpdate() {
    if (!boxCollider) boxCollider = gameObject().GetComponent<engine::BoxCollider>();
    if (!boxCollider || !boxCollider->isActiveAndEnabled() || !field) {
        LetGo();
        return;
    }
    const std::vector<GridCell*>& cells = field->cells;
    const uint64_t fieldVersion = field->transform().poseVersion();
    if (cellBoxes_.size() != cells.size() || fieldVersion != fieldVersion_) {
        Index(cells);
        fieldVersion_ = fieldVersion;
    }
    const Extent mine = ExtentOf(*boxCollider);
    const auto touches = [&](CellBox& cell) {
        // A cell switched off is let go without a call.
        if (!cell.box || !cell.box->isActiveAndEnabled()) return false;
        const Extent& theirs = Measured(cell);
        return Overlap(mine.centre, mine.half, theirs.centre, theirs.half);
    };
    left_.clear();
    reached_.clear();
    // The cells touched before: still touched, left, or switched off and let go.
    size_t kept = 0;
    for (uint32_t i : touched_) {
        if (touches(cellBoxes_[i])) {
            touched_[kept++] = i;
        } else {
            touching_[i] = 0;
            if (cellBoxes_[i].box && cellBoxes_[i].box->isActiveAndEnabled()) left_.push_back(i);
        }
    }
    touched_.resize(kept);
    // The run of cells whose centres lie within reach along x.
    const float reach = mine.half.x + maxHalfX_;
    const auto from = std::lower_bound(centresX_.begin(), centresX_.end(), mine.centre.x - reach);
    const auto to = std::upper_bound(from, centresX_.end(), mine.centre.x + reach);
    for (auto k = from; k != to; ++k) {
        const uint32_t i = byX_[static_cast<size_t>(k - centresX_.begin())];
        if (!touching_[i] && touches(cellBoxes_[i])) reached_.push_back(i);
    }
    // Cells left first, then cells reached, each in the field's order.
    std::sort(left_.begin(), left_.end());
    std::sort(reached_.begin(), reached_.end());
    for (uint32_t i : left_) cells[i]->SetCellActive(false);
    for (uint32_t i : reached_) {
        touching_[i] = 1;
        touched_.push_back(i);
        cells[i]->SetCellActive(true);
    }
}

}  // namespace Tavrin
