#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Tavrin {

/// One line of an automation script.
struct ScriptCommand {
    enum class Kind {
        Tap,
        Press,
        Drag,
        Release,
        DragObject,
        Scroll,
        Joystick,
        Wait,
        Frames,
        Screenshot,
        ExpectVisible,
        ExpectText,
        DumpUi,
        DumpState,
        RecordSounds,
        Focus,
        Key,
        Clock,
        Prefs,
        Quit,
    };
    Kind kind = Kind::Quit;
    int line = 0;
    /// Object name or file.
    std::string name;
    /// The object a drag-object ends on.
    std::string target;
    /// The text an expect-text looks for.
    std::string text;
    /// Canvas pixels (press, drag, release) or the stick's axes, up positive (joystick).
    glm::vec2 point{0.f};
    /// Wheel notches of a scroll, positive away from the user.
    float notches = 0.f;
    /// Seconds of a wait, a joystick hold or a clock move.
    double seconds = 0.0;
    long frames = 0;
    bool focus = false;
    /// A key command's key goes down (else up); its name is in `name`.
    bool down = false;
};

/// Reads automation scripts: one command a line, blank lines and lines starting with '#' skipped.
class ScriptParser {
  public:
    /// The command of one line; false with a reason when the line is not a command. Blank lines and comments
    /// give true with `isCommand` false.
    static bool ParseLine(std::string_view line, int lineNumber, ScriptCommand& out, bool& isCommand,
                          std::string& reason);
    /// Every command of a script; false at the first bad line, with "line N: reason".
    static bool Parse(std::istream& in, std::vector<ScriptCommand>& out, std::string& error);
};

}  // namespace Tavrin
