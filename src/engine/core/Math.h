#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// Trigonometry that gives the same bits on every platform. The C libraries of the desktop and of the web
/// round some sines and arc tangents differently, and one such bit is enough for a seeded match to part ways;
/// these work in double precision from + - * / and sqrt only, which IEEE arithmetic fixes exactly, and round
/// once to float (within one unit in the last place). Game rules use these instead of std:: and glm::.
class Math {
  public:
    static float Sin(float x);
    static float Cos(float x);
    static float Atan2(float y, float x);
    /// x outside [-1, 1] is clamped.
    static float Acos(float x);
    static float Asin(float x);
    /// The rotation of angle radians about a unit axis.
    static glm::quat AngleAxis(float angle, const glm::vec3& axis);
    /// The shorter spherical blend from a to b, like glm::slerp.
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
};

}  // namespace engine
