#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class BoxCollider;
}

namespace Tavrin {

class CollectibleManager;
class GridCell;

/// The box that travels with the user and switches grid cells on as it reaches them and off as it leaves
/// them. Its box and the cells' are upright and unturned, so each physics step finds the cells it overlaps
/// by comparing extents; a cell switched off, or the box switched off, is let go without switching it.
/// The cells lie still on their field, so they are kept sorted along x and a step looks only at the run of
/// cells the box can reach and at the cells it touched; the field moving or growing sorts them again.
class GridCellDetector : public engine::Component {
  public:
    engine::ObjectRef<engine::BoxCollider> boxCollider;
    /// The field whose cells the box switches.
    engine::ObjectRef<CollectibleManager> field;

    bool isEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool value);

    void FixedUpdate() override;
    void OnDisable() override;

  private:
    void LetGo();
    /// Measures every cell and sorts them along x.
    void Index(const std::vector<GridCell*>& cells);

    bool isEnabled_ = true;
    /// An upright box's centre and half sides in world space.
    struct Extent {
        glm::vec3 centre, half;
    };
    struct CellBox {
        engine::BoxCollider* box;
        uint64_t version;  // the pose version its extent was measured at
        glm::vec3 size;
        Extent extent;
    };
    static Extent ExtentOf(const engine::BoxCollider& box);
    static const Extent& Measured(CellBox& cell);
    // By the field's cell order: each cell's box, and whether the box touched it at the last step.
    std::vector<CellBox> cellBoxes_;
    std::vector<char> touching_;
    // Cell indices by the x of their centres, with those centres; the widest half side along x.
    std::vector<uint32_t> byX_;
    std::vector<float> centresX_;
    float maxHalfX_ = 0.f;
    uint64_t fieldVersion_ = ~uint64_t{0};
    // The cells touched at the last step, and this step's cells left and reached (reused, never shrunk).
    std::vector<uint32_t> touched_;
    std::vector<uint32_t> left_;
    std::vector<uint32_t> reached_;
};

}  // namespace Tavrin
