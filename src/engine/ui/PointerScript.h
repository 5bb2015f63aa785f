#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace engine {

class Canvas;

/// Scripted touches for tests and the autoplay bot: they go into PointerInput like the window's, so they take
/// the same road as a person's finger (a covered button is not hit). The canvas handles them in its next
/// frame.
class PointerScript {
  public:
    /// A press and release at a canvas pixel.
    static void Tap(glm::vec2 canvasPixel, long pointerId = 0);
    /// Taps the middle of the active object of that name on the main canvas; false when there is none.
    static bool TapObject(const std::string& name, long pointerId = 0);
    /// Press at from, `steps` moves along the line, release at to.
    static void Drag(glm::vec2 from, glm::vec2 to, int steps = 8, long pointerId = 0);
    /// Where an active object of the main canvas sits (its rectangle's middle), if it is there.
    static bool CentreOf(const std::string& name, glm::vec2& out);
};

}  // namespace engine
