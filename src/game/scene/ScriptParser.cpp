/*
 * Turns the text of an automation script into a list of ScriptCommand values. Parse reads the
 * stream line by line and hands each line to ParseLine, which splits off the first word, finds it
 * in the syntax table and checks the arguments by the kind found there. The helpers work on views
 * into the caller's line, and text is copied into strings only where a number is converted or a
 * command keeps it. Nothing is executed here, so a script with a bad line is refused before its
 * first command could run.
 */
#include "game/scene/ScriptParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>

#include "engine/platform/KeyInput.h"
#include "game/scene/LaunchOptions.h"

namespace Tavrin {

namespace {

// Dropping '\r' as well lets files with CRLF line ends parse like others. A blank input gives an
// empty view, which the callers use as their end test.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

/// Splits off the first word; the rest keeps its inner spacing.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    const auto end = rest.find_first_of(" \t");
    // With no blank left, end is npos and substr takes all that remains.
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
    return word;
}

std::vector<std::string_view> Words(std::string_view rest) {
    std::vector<std::string_view> words;
    while (!(rest = Trim(rest)).empty()) words.push_back(NextWord(rest));
    return words;
}

constexpr long kMaxCount = LaunchOptions::kMaxCount;

// The copy gives strtof the terminating zero that a view lacks. The end test refuses trailing
// characters such as "12px", errno refuses values out of range, and isfinite refuses "inf" and
// "nan", which strtof itself accepts without an error.
bool ToFloat(std::string_view word, float& out) {
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && errno == 0 && std::isfinite(out);
}

// Seconds of a wait or a hold: 0 up to the command line's largest count, so that no wait runs for ever.
bool ToSeconds(std::string_view word, double& out) {
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // No isfinite test is needed: NaN fails both comparisons and infinity fails the upper one.
    return !text.empty() && end == text.c_str() + text.size() && errno == 0 && out >= 0.0 &&
           out <= static_cast<double>(kMaxCount);
}

// Base 10 is fixed, so "010" is ten and "0x10" is refused at the x. A fraction such as "1.5" is
// refused too, because the conversion stops at the point.
bool ToCount(std::string_view word, long& out) {
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end == text.c_str() + text.size() && errno == 0 && out >= 0 && out <= kMaxCount;
}

struct Syntax {
    const char* word;
    ScriptCommand::Kind kind;
    const char* usage;
    /// The argument that has the command line's range of counts, if any.
    const char* bounded = nullptr;
};

// A new command needs a row here and a case in ParseLine. The usage text is what a user sees when
// the arguments do not fit, so it must agree with the checks in that case.
constexpr Syntax kSyntax[] = {
    {"tap", ScriptCommand::Kind::Tap, "tap NAME"},
    {"press", ScriptCommand::Kind::Press, "press X Y"},
    {"drag", ScriptCommand::Kind::Drag, "drag X Y"},
    {"release", ScriptCommand::Kind::Release, "release X Y"},
    {"drag-object", ScriptCommand::Kind::DragObject, "drag-object FROM TO"},
    {"scroll", ScriptCommand::Kind::Scroll, "scroll X Y NOTCHES"},
    {"joystick", ScriptCommand::Kind::Joystick, "joystick DX DY SECONDS", "SECONDS"},
    {"wait", ScriptCommand::Kind::Wait, "wait SECONDS", "SECONDS"},
    {"frames", ScriptCommand::Kind::Frames, "frames N", "N"},
    {"screenshot", ScriptCommand::Kind::Screenshot, "screenshot FILE"},
    {"expect-visible", ScriptCommand::Kind::ExpectVisible, "expect-visible NAME"},
    {"expect-text", ScriptCommand::Kind::ExpectText, "expect-text NAME TEXT"},
    {"dump-ui", ScriptCommand::Kind::DumpUi, "dump-ui FILE"},
    {"dump-state", ScriptCommand::Kind::DumpState, "dump-state FILE"},
    {"record-sounds", ScriptCommand::Kind::RecordSounds, "record-sounds FILE"},
    {"focus", ScriptCommand::Kind::Focus, "focus lost|gained"},
    {"key", ScriptCommand::Kind::Key, "key Left|Right|Up|Down|W|A|S|D|Escape|Enter|Space|F11 down|up"},
    {"clock", ScriptCommand::Kind::Clock, "clock +SECONDS", "SECONDS"},
    {"prefs", ScriptCommand::Kind::Prefs, "prefs"},
    {"quit", ScriptCommand::Kind::Quit, "quit"},
};

}  // namespace

// Fills a local command and moves it to `out` only once the arguments have passed, so a refused
// line leaves `out` as it was.
bool ScriptParser::ParseLine(std::string_view line, int lineNumber, ScriptCommand& out, bool& isCommand,
                             std::string& reason) {
    std::string_view rest = Trim(line);
    isCommand = false;
    // Only a '#' at the start of the line makes a comment; later in the line it is part of an
    // argument.
    if (rest.empty() || rest.front() == '#') return true;
    const std::string_view word = NextWord(rest);
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (word == s.word) syntax = &s;
    if (!syntax) {
        reason = "unknown command \"" + std::string(word) + "\"";
        return false;
    }
    ScriptCommand c;
    c.kind = syntax->kind;
    c.line = lineNumber;
    // Words takes its view by value, so `rest` still holds the whole tail for expect-text below.
    const std::vector<std::string_view> args = Words(rest);
    bool ok = false;
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Tap:
        case Kind::Screenshot:
        case Kind::ExpectVisible:
        case Kind::DumpUi:
        case Kind::DumpState:
        case Kind::RecordSounds:
            ok = args.size() == 1;
            if (ok) c.name = std::string(args[0]);
            break;
        case Kind::DragObject:
            ok = args.size() == 2;
            if (ok) {
                c.name = std::string(args[0]);
                c.target = std::string(args[1]);
            }
            break;
        case Kind::ExpectText: {
            // The text is the rest of the line, spaces and all.
            std::string_view text = rest;
            // NextWord leaves `text` trimmed at its ends but untouched inside: "expect-text Title
            // Level  2" gives the name "Title" and the text "Level  2" with both spaces.
            const std::string_view name = NextWord(text);
            ok = !name.empty() && !text.empty();
            c.name = std::string(name);
            c.text = std::string(text);
            break;
        }
        case Kind::Press:
        case Kind::Drag:
        case Kind::Release:
            // The count is tested first, so the && keeps args[0] and args[1] from being read when
            // they do not exist.
            ok = args.size() == 2 && ToFloat(args[0], c.point.x) && ToFloat(args[1], c.point.y);
            break;
        case Kind::Scroll:
            ok = args.size() == 3 && ToFloat(args[0], c.point.x) && ToFloat(args[1], c.point.y) &&
                 ToFloat(args[2], c.notches);
            break;
        case Kind::Joystick:
            ok = args.size() == 3 && ToFloat(args[0], c.point.x) && ToFloat(args[1], c.point.y) &&
                 ToSeconds(args[2], c.seconds);
            break;
        case Kind::Wait:
            ok = args.size() == 1 && ToSeconds(args[0], c.seconds);
            break;
        case Kind::Frames:
            ok = args.size() == 1 && ToCount(args[0], c.frames);
            break;
        case Kind::Focus:
            ok = args.size() == 1 && (args[0] == "lost" || args[0] == "gained");
            c.focus = ok && args[0] == "gained";
            break;
        case Kind::Key:
            // FromName gives Key::Count for a name it does not know. The name is stored as text,
            // and the runner looks it up again the same way.
            ok = args.size() == 2 && engine::KeyInput::FromName(args[0]) != engine::Key::Count &&
                 (args[1] == "down" || args[1] == "up");
            if (ok) {
                c.name = std::string(args[0]);
                c.down = args[1] == "down";
            }
            break;
        case Kind::Clock: {
            long seconds = 0;
            // The plus sign is required, and the length test refuses a lone "+". For "+3600"
            // ToCount sees "3600"; for "+-5" it sees "-5" and refuses it, so the clock moves only
            // forward and by whole seconds.
            ok = args.size() == 1 && args[0].size() > 1 && args[0][0] == '+' &&
                 ToCount(args[0].substr(1), seconds);
            c.seconds = static_cast<double>(seconds);
            break;
        }
        case Kind::Prefs:
        case Kind::Quit:
            ok = args.empty();
            break;
    }
    if (!ok) {
        // For "wait abc" this reads: expected "wait SECONDS" with SECONDS from 0 to the value of
        // kMaxCount.
        reason = std::string("expected \"") + syntax->usage + "\"";
        if (syntax->bounded)
            reason += std::string(" with ") + syntax->bounded + " from 0 to " + std::to_string(kMaxCount);
        return false;
    }
    out = std::move(c);
    isCommand = true;
    return true;
}

// Commands are appended to `out`, which is not cleared first. After a bad line it still holds the
// commands read before it, so a caller must go by the return value.
bool ScriptParser::Parse(std::istream& in, std::vector<ScriptCommand>& out, std::string& error) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        // Editors on some systems start a UTF-8 file with a byte-order mark.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        ScriptCommand command;
        bool isCommand = false;
        std::string reason;
        if (!ParseLine(line, number, command, isCommand, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        if (isCommand) out.push_back(std::move(command));
    }
    return true;
}

}  // namespace Tavrin
