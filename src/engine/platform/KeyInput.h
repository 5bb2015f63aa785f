#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

/// The keys a desktop player uses, with a game controller's buttons mapped onto them.
enum class Key : uint8_t { Left, Right, Up, Down, W, A, S, D, Escape, Enter, Space, F11, Count };

/// The keyboard and game controller state between the window (or a script) and the game: which keys are held,
/// how many times each went down, and the controller's left stick. A reader that wants presses keeps the
/// count it last saw, so any number of readers take the same press once each.
class KeyInput {
  public:
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

    static void Set(Key key, bool down) {
        State& s = state();
        const std::size_t i = static_cast<std::size_t>(key);
        if (down && !s.down[i]) ++s.presses[i];
        s.down[i] = down;
    }
    static bool IsDown(Key key) { return state().down[static_cast<std::size_t>(key)]; }
    /// Every time the key went down since start; a held key's repeats do not count.
    static uint32_t Presses(Key key) { return state().presses[static_cast<std::size_t>(key)]; }
    /// The left stick, each axis -1 to 1, up positive; 0 inside the dead zone.
    static void SetStick(glm::vec2 axes) { state().stick = axes; }
    static glm::vec2 Stick() { return state().stick; }
    static void Clear() { state() = State{}; }

    /// The key of a name as scripts and the README write it ("Left", "W", "Escape", "F11"); Count if none.
    static Key FromName(std::string_view name) {
        for (std::size_t i = 0; i < kKeyCount; ++i)
            if (name == kNames[i]) return static_cast<Key>(i);
        return Key::Count;
    }
    static std::string_view Name(Key key) {
        return key == Key::Count ? std::string_view{} : kNames[static_cast<std::size_t>(key)];
    }

  private:
    static constexpr std::array<std::string_view, kKeyCount> kNames{
        "Left", "Right", "Up", "Down", "W", "A", "S", "D", "Escape", "Enter", "Space", "F11"};
    struct State {
        std::array<bool, kKeyCount> down{};
        std::array<uint32_t, kKeyCount> presses{};
        glm::vec2 stick{0.f};
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace engine
