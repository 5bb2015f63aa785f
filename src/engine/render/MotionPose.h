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
    /// motion a row of MotionTable::Current() (0 none), t the normalised time.
    static Pose At(int motion, float t);
};

}  // namespace engine
