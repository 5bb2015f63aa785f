#include "game/arena/GridCellDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/arena/GridCell.h"

namespace Tavrin {

void GridCellDetector::SetIsEnabled(bool value) {
    isEnabled_ = value;
    if (!boxCollider) boxCollider = gameObject().GetComponent<engine::BoxCollider>();
    if (boxCollider) boxCollider->SetEnabled(value);
}

void GridCellDetector::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("GridCell")) return;
    if (GridCell* cell = other.gameObject().GetComponentInParent<GridCell>()) cell->SetCellActive(true);
}

void GridCellDetector::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("GridCell")) return;
    if (GridCell* cell = other.gameObject().GetComponentInParent<GridCell>()) cell->SetCellActive(false);
}

}  // namespace Tavrin
