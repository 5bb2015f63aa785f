#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

/// The procedural motions a model can play, as data from the game. Motion 0 is "none"; every other motion has
/// a whole-body row (worked out on the CPU into the model's matrix) and one limb row per part, a part being
/// the index a mesh vertex carries (MeshVertex::part). The vertex shader swings each part about its pivot.
class MotionTable {
  public:
    static constexpr int kMaxMotions = 8;
    static constexpr int kMaxParts = 8;

    /// How the whole body moves over one cycle of the motion's drive, sin(2 pi frequency t).
    struct Body {
        float frequency = 0.0f;
        float bob = 0.0f;    ///< up by |drive|
        float lunge = 0.0f;  ///< forward by drive
        float squash = 0.0f;
        float leanBase = 0.0f;
        float leanSwing = 0.0f;
        float yawSwing = 0.0f;
    };
    /// One part's turn: about `axis` by base + swing * drive.
    struct Limb {
        glm::vec3 axis{0.0f};
        float swing = 0.0f;
        float base = 0.0f;
    };

    /// Bodies by motion, the first one "none"; limbs motion after motion, partCount a motion.
    std::vector<Body> bodies;
    int partCount = 0;
    std::vector<Limb> limbs;

    int motionCount() const { return static_cast<int>(bodies.size()); }
    /// The limb row of a part in a motion; a still row for any motion or part out of the table.
    const Limb& LimbOf(int motion, int part) const;

    /// The table the renderers use; empty (every model still) until the game sets one.
    static const MotionTable& Current();
    /// Replaces the table; a table past kMaxMotions or kMaxParts, or with limbs not matching, throws.
    static void SetCurrent(MotionTable table);
    /// Changes with every SetCurrent, so a renderer knows to upload the table again.
    static uint32_t version();
};

}  // namespace engine
