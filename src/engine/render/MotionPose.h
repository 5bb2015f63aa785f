#pragma once

#include <glm/glm.hpp>

namespace engine {

/// The whole-body part of the procedural motions (bob, lunge, squash, lean, turn), worked out once per drawn
/// model on the CPU and folded into its matrix; the vertex shader only swings the limbs by the drive value.
class MotionPose {
  public:
    struct Pose {
        glm::mat4 body{1.0f};
        float drive = 0.0f;  ///< the motion's swing at this time, -1..1
    };
    /// motion as in engine::Motion (0 none, 1 idle, 2 idle-2, 3 run, 4 attack, 5 victory), t the normalised
    /// time.
    static Pose At(int motion, float t);
};

}  // namespace engine
