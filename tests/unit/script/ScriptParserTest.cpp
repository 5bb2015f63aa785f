/*
 * Checks how script text becomes ScriptCommand values, without building a scene or running a
 * command. ParseLine is driven directly for good lines, with the line number handed in, while bad
 * lines and line counting go through Parse, which reads a whole stream and numbers the lines
 * itself. Cases sit in tables, and each check prints the script line it was on. The error texts
 * are compared in full, so rewording a parser message means changing the table as well.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "FreshStart.h"
#include "game/scene/ScriptParser.h"

namespace Tavrin {
namespace {

using Kind = ScriptCommand::Kind;

using ScriptParserTest = FreshStart;

// Each row lists every field the loop compares, and a field the command doesn't use is expected at
// its default. "joystick 0.5 -1 2.25" must give the point (0.5, -1) and 2.25 seconds, yet leave
// frames at 0 and the name empty. The rows with odd blanks, a tab or a trailing "\r" show that
// such whitespace is not part of an argument.
TEST_F(ScriptParserTest, GoodLinesGiveTheirCommands) {
    const struct {
        const char* line;
        Kind kind;
        // Holds an object name or a file path, depending on the command.
        std::string name;
        std::string text;
        glm::vec2 point;
        // This has to be a double: a float near 999999999 can only step by 64 and would round it
        // to 1000000000.
        double seconds;
        long frames;
        // True only for "focus gained"; "focus lost" looks the same as the default here, so its
        // kind is what tells it apart.
        bool focus;
    } cases[] = {
        {"tap StartBattleBtn", Kind::Tap, "StartBattleBtn", "", {}, 0.f, 0, false},
        {"  press 540 1500.5 ", Kind::Press, "", "", {540.f, 1500.5f}, 0.f, 0, false},
        {"drag -10 20", Kind::Drag, "", "", {-10.f, 20.f}, 0.f, 0, false},
        {"release 1 2", Kind::Release, "", "", {1.f, 2.f}, 0.f, 0, false},
        {"joystick 0.5 -1 2.25", Kind::Joystick, "", "", {0.5f, -1.f}, 2.25f, 0, false},
        {"wait 0", Kind::Wait, "", "", {}, 0.f, 0, false},
        {"wait\t1.5", Kind::Wait, "", "", {}, 1.5f, 0, false},
        {"frames 30", Kind::Frames, "", "", {}, 0.f, 30, false},
        {"screenshot out/a.png", Kind::Screenshot, "out/a.png", "", {}, 0.f, 0, false},
        {"expect-visible NextBtn", Kind::ExpectVisible, "NextBtn", "", {}, 0.f, 0, false},
        // The text keeps its inner spaces.
        {"expect-text RankTxt 排名  #1", Kind::ExpectText, "RankTxt", "排名  #1", {}, 0.f, 0, false},
        {"dump-ui ui.jsonl", Kind::DumpUi, "ui.jsonl", "", {}, 0.f, 0, false},
        {"dump-state state.json", Kind::DumpState, "state.json", "", {}, 0.f, 0, false},
        {"record-sounds sounds.txt", Kind::RecordSounds, "sounds.txt", "", {}, 0.f, 0, false},
        {"focus lost", Kind::Focus, "", "", {}, 0.f, 0, false},
        {"focus gained", Kind::Focus, "", "", {}, 0.f, 0, true},
        {"clock +6", Kind::Clock, "", "", {}, 6.f, 0, false},
        // The largest counts keep every digit.
        {"clock +999999999", Kind::Clock, "", "", {}, 999999999.0, 0, false},
        {"wait 1e9", Kind::Wait, "", "", {}, 1e9, 0, false},
        {"frames 1000000000", Kind::Frames, "", "", {}, 0.f, 1000000000, false},
        {"prefs", Kind::Prefs, "", "", {}, 0.f, 0, false},
        {"quit\r", Kind::Quit, "", "", {}, 0.f, 0, false},
    };
    for (const auto& c : cases) {
        // A new command for each row, since the checks for default values would otherwise see what
        // the previous row left behind.
        ScriptCommand command;
        bool isCommand = false;
        std::string reason;
        // The 7 is an arbitrary line number that must come back in command.line.
        ASSERT_TRUE(ScriptParser::ParseLine(c.line, 7, command, isCommand, reason))
            << c.line << ": " << reason;
        // Checked apart from the return value: the flag starts false, so ParseLine itself has to
        // set it.
        ASSERT_TRUE(isCommand) << c.line;
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.line, 7) << c.line;
        EXPECT_EQ(command.name, c.name) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
        // Exact comparison works because the coordinates in the table, such as 1500.5, have exact
        // binary forms.
        EXPECT_EQ(command.point, c.point) << c.line;
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds) << c.line;
        EXPECT_EQ(command.frames, c.frames) << c.line;
        EXPECT_EQ(command.focus, c.focus) << c.line;
    }
    // Tested outside the table, which has no column for target. The two spaces between the names
    // must not end up in either of them.
    ScriptCommand drag;
    bool isCommand = false;
    std::string reason;
    ASSERT_TRUE(ScriptParser::ParseLine("drag-object MergeSlot1  MergeSlot0", 3, drag, isCommand, reason));
    EXPECT_EQ(drag.kind, Kind::DragObject);
    EXPECT_EQ(drag.name, "MergeSlot1");
    EXPECT_EQ(drag.target, "MergeSlot0");
    // The first element spells out std::tuple so that the list's element type can be deduced; the
    // braced rows after it convert to that type.
    for (const auto& [line, key, down] : {std::tuple{"key Left down", "Left", true},
                                          {"key F11 up", "F11", false},
                                          {"key  Space\tdown", "Space", true}}) {
        ScriptCommand command;
        ASSERT_TRUE(ScriptParser::ParseLine(line, 1, command, isCommand, reason)) << line << ": " << reason;
        EXPECT_EQ(command.kind, Kind::Key) << line;
        EXPECT_EQ(command.name, key) << line;
        // "key F11 up" must give false, and a "down" line true.
        EXPECT_EQ(command.down, down) << line;
    }
}

// Command words and key names are case-sensitive, as "Tap" and "key left" show. The upper limit
// itself is legal: 1000000000 passes in the test above, while 1000000000.5 seconds or 1000000001
// frames fail here. A clock step needs its plus sign and a number without a sign of its own, so
// both "6" and "+-3" are refused.
TEST_F(ScriptParserTest, BadLinesNameTheLineAndTheReason) {
    // Shared ending of the messages for commands that take seconds.
    const std::string range = " with SECONDS from 0 to 1000000000";
    const struct {
        const char* line;
        std::string reason;
    } cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"Tap StartBattleBtn", "unknown command \"Tap\""},
        {"tap", "expected \"tap NAME\""},
        {"tap A B", "expected \"tap NAME\""},
        {"press 540", "expected \"press X Y\""},
        {"drag 1 two", "expected \"drag X Y\""},
        {"release 1 2 3", "expected \"release X Y\""},
        {"drag-object MergeSlot1", "expected \"drag-object FROM TO\""},
        {"joystick 1 0", "expected \"joystick DX DY SECONDS\"" + range},
        {"joystick 1 0 -1", "expected \"joystick DX DY SECONDS\"" + range},
        {"joystick 1 0 1e30", "expected \"joystick DX DY SECONDS\"" + range},
        {"wait -0.5", "expected \"wait SECONDS\"" + range},
        {"wait nan", "expected \"wait SECONDS\"" + range},
        {"wait 1s", "expected \"wait SECONDS\"" + range},
        // Beyond the command line's range a wait would never end.
        {"wait 1e30", "expected \"wait SECONDS\"" + range},
        {"wait 1000000000.5", "expected \"wait SECONDS\"" + range},
        {"frames 2.5", "expected \"frames N\" with N from 0 to 1000000000"},
        {"frames -1", "expected \"frames N\" with N from 0 to 1000000000"},
        {"frames 1000000001", "expected \"frames N\" with N from 0 to 1000000000"},
        {"expect-text RankTxt", "expected \"expect-text NAME TEXT\""},
        {"focus away", "expected \"focus lost|gained\""},
        {"key Q down", "expected \"key Left|Right|Up|Down|W|A|S|D|Escape|Enter|Space|F11 down|up\""},
        {"key left down", "expected \"key Left|Right|Up|Down|W|A|S|D|Escape|Enter|Space|F11 down|up\""},
        {"key Left", "expected \"key Left|Right|Up|Down|W|A|S|D|Escape|Enter|Space|F11 down|up\""},
        {"key Left pressed", "expected \"key Left|Right|Up|Down|W|A|S|D|Escape|Enter|Space|F11 down|up\""},
        {"clock 6", "expected \"clock +SECONDS\"" + range},
        {"clock +", "expected \"clock +SECONDS\"" + range},
        {"clock +-3", "expected \"clock +SECONDS\"" + range},
        {"clock +9223372036854775807", "expected \"clock +SECONDS\"" + range},
        {"quit now", "expected \"quit\""},
    };
    for (const auto& c : cases) {
        // A comment, a blank line and a valid wait come first, so the bad line is the fourth. All
        // the lines around it are valid, which leaves it as the only possible cause of the
        // failure.
        std::istringstream script(std::string("# a comment\n\nwait 1\n") + c.line + "\nquit\n");
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(ScriptParser::Parse(script, commands, error)) << c.line;
        EXPECT_EQ(error, "line 4: " + c.reason) << c.line;
    }
}

TEST_F(ScriptParserTest, CommentsAndBlankLinesAreSkippedButCounted) {
    std::istringstream script("# start\n\n   \ntap StartBattleBtn\n  # indented comment\nwait 2\n");
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ScriptParser::Parse(script, commands, error)) << error;
    // Has to stop the test on a mismatch, because the lines below index into the vector.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 4);
    EXPECT_EQ(commands[1].line, 6);
}

}  // namespace
}  // namespace Tavrin
