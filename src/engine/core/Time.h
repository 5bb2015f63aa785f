#pragma once

namespace engine {

/// Engine time: seconds since the application started, as the game reads it.
/// The App loop advances it; tests may set it through Advance and Reset.
class Time {
  public:
    static inline float time = 0.f;              ///< seconds since start of the current frame
    static inline double timeAsDouble = 0.0;     ///< the same, without float drift, for wait comparisons
    static inline float deltaTime = 0.f;         ///< length of the current frame
    static inline float fixedDeltaTime = 0.02f;  ///< physics step length
    static inline float timeScale = 1.f;
    static inline int frameCount = 0;
    static inline int targetFrameRate = 60;
    static inline int vSyncCount = 0;

    /// Starts a new frame dt seconds after the previous one.
    static void Advance(double dt) {
        timeAsDouble += dt;
        time = static_cast<float>(timeAsDouble);
        deltaTime = static_cast<float>(dt);
        ++frameCount;
    }
    static void Reset() {
        time = 0.f;
        timeAsDouble = 0.0;
        deltaTime = 0.f;
        frameCount = 0;
        timeScale = 1.f;
    }
};

}  // namespace engine
