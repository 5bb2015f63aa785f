#pragma once

#include <cstddef>
#include <deque>

#include <glm/glm.hpp>

namespace engine {

/// Scroll is a turn of the mouse wheel over a point; it presses nothing.
enum class PointerPhase { Down, Move, Up, Scroll };

/// One press, drag step or release of the mouse or a finger.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    /// 0 for the mouse, the finger id + 1 for touches.
    long pointerId = 0;
    /// Window pixels from the top left.
    glm::vec2 window{0.0f};
    /// Canvas pixels (y down) of the canvas the window shows (1080 wide or 1920 tall, grown to the window's
    /// shape); may lie outside the canvas.
    glm::vec2 canvas{0.0f};
    /// Wheel notches of a Scroll: positive turns away from the user (towards the top of a list).
    float scroll = 0.0f;
};

/// The queue between the window (or a bot, or a test) and the interface: producers push, the interface pops
/// every event once in its frame. Also keeps the last known pointer state.
class PointerInput {
  public:
    static void Push(const PointerEvent& event) {
        if (queue().size() >= kMaxQueued) queue().pop_front();
        queue().push_back(event);
        State& s = state();
        s.canvas = event.canvas;
        s.window = event.window;
        if (event.phase != PointerPhase::Scroll) s.down = event.phase != PointerPhase::Up;
    }
    /// Takes the oldest event; false when none is waiting.
    static bool Poll(PointerEvent& out) {
        if (queue().empty()) return false;
        out = queue().front();
        queue().pop_front();
        return true;
    }
    static std::size_t Pending() { return queue().size(); }
    static void Clear() {
        queue().clear();
        state() = State{};
    }
    static bool IsDown() { return state().down; }
    static glm::vec2 CanvasPosition() { return state().canvas; }
    static glm::vec2 WindowPosition() { return state().window; }

  private:
    // A frozen consumer must not grow the queue without bound.
    static constexpr std::size_t kMaxQueued = 256;
    struct State {
        glm::vec2 canvas{0.0f};
        glm::vec2 window{0.0f};
        bool down = false;
    };
    static std::deque<PointerEvent>& queue() {
        static std::deque<PointerEvent> q;
        return q;
    }
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace engine
