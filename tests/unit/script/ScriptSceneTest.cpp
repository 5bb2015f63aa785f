/*
 * Plays whole scripts against the headless game and judges them from outside, by exit code,
 * printed output, error text and the state dumps they write. ScriptTest::Play parses the script,
 * builds the scene and runs frames until the app quits; the dumps land in the test's temporary
 * folder and are read back as JSON afterwards. The output streams, the build counter and the
 * after-build hook belong to the fixture, so a test that plays several scripts has to reset what
 * it compares.
 */
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ScriptFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/frame/Texts.h"
#include "game/state/Gamification.h"

namespace {

using Tavrin::Config;

// A file that can't be opened gives an empty object, while malformed content makes the parser
// throw.
nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::object();
    if (in) in >> j;
    return j;
}

/// The first line of a text, as a script line can name it.
std::string FirstLine(const char* id) {
    // A script command ends at its line break, so a text of several lines would spill into a
    // second command. Without a break, find gives npos and substr returns the whole text.
    const std::string& text = Tavrin::Texts::Get(id);
    return text.substr(0, text.find('\n'));
}

/// The button of that object name under t, shown or not.
engine::Button* FindUnder(engine::Transform& t, const std::string& name) {
    // Depth first, the object before its children. A matching object without a Button gives null,
    // and the search then goes on among its siblings.
    if (t.gameObject().name == name) return t.gameObject().GetComponent<engine::Button>();
    for (engine::Transform* child : t.children())
        if (engine::Button* found = FindUnder(*child, name)) return found;
    return nullptr;
}

// The dumps are snapshots around each event: s0 and s1 enclose the first joystick move, s2 follows
// the return after six seconds away, and s3 and s4 enclose the move in the second match. Button
// labels come from Texts, so the script follows any change of wording.
TEST_F(ScriptTest, FirstMatchJoystickKickOutAndTheNextMatch) {
    const std::string script =
        "# the first launch shows the Start pop-up with its Battle button\n"
        "wait 1\n"
        "expect-visible StartBattleBtn\n"
        "expect-text StartBattleBtn " +
        Tavrin::Texts::Get("board.battle") +
        "\n"
        "tap StartBattleBtn\n"
        "frames 1\n"
        "expect-text ConnectingTxt " +
        FirstLine("start.loading") +
        "\n"
        "wait 6\n"
        "dump-state " +
        File("s0.json") +
        "\n"
        "joystick 1 0 1.5\n"
        "dump-state " +
        File("s1.json") +
        "\n"
        "# six seconds away from a running match throws the user out\n"
        "focus lost\n"
        "clock +6\n"
        "focus gained\n"
        "wait 3\n"
        "dump-state " +
        File("s2.json") +
        "\n"
        "# the rebuilt game opens on the merge board\n"
        "tap BattleBtn\n"
        "wait 7\n"
        "dump-state " +
        File("s3.json") +
        "\n"
        "joystick 0 1 1.5\n"
        "dump-state " +
        File("s4.json") +
        "\n"
        "quit\n";
    EXPECT_EQ(Play(script), 0) << err_.str();
    EXPECT_EQ(err_.str(), "");
    const auto s0 = ReadJson(File("s0.json")), s1 = ReadJson(File("s1.json")), s2 = ReadJson(File("s2.json")),
               s3 = ReadJson(File("s3.json")), s4 = ReadJson(File("s4.json"));
    // Stops here if no match is running, as the positions compared below would mean nothing.
    ASSERT_TRUE(s0["isMatchActive"].get<bool>());
    // Right on the stick is +x in the arena, up is +z.
    EXPECT_GT(s1["playerPos"][0].get<float>() - s0["playerPos"][0].get<float>(), 3.f);
    // A push along x alone may shift z by at most 1.
    EXPECT_NEAR(s1["playerPos"][2].get<float>(), s0["playerPos"][2].get<float>(), 1.f);
    EXPECT_EQ(builds_, 2) << "the kick-out reloads the scene and the script goes on";
    // With no match active at this point, the active one in s3 must be a new one.
    EXPECT_FALSE(s2["isMatchActive"].get<bool>());
    ASSERT_TRUE(s3["isMatchActive"].get<bool>()) << "the board's BattleBtn started the second match";
    EXPECT_GT(s4["playerPos"][2].get<float>() - s3["playerPos"][2].get<float>(), 3.f) << "up is +z";
    // The store stays open until TearDown, so it can still be read after Play returns. The
    // abandoned match counts too.
    EXPECT_EQ(engine::KeyValueStore::Current().GetInt("MatchCount"), 2);
    for (const char* key : {"playerPos", "playerLevel", "currentCollection", "activeParticipantCount",
                            "arenaRadius", "ranking", "isMatchActive", "isPlayerAlive"})
        EXPECT_TRUE(s4.contains(key)) << key;
}

TEST_F(ScriptTest, AFailedStepNamesItsLineAndStopsTheScript) {
    const struct {
        std::string script;
        std::string error;
        // Makes the hook below disable StartBattleBtn; rows that omit it leave the button as
        // built.
        bool lockBattle = false;
    } cases[] = {
        {"wait 1\ntap NoSuchBtn\n", "line 2: no object \"NoSuchBtn\" on the screen"},
        {"wait 1\ntap ClaimBtn\n", "line 2: \"ClaimBtn\" is hidden"},
        {"wait 1\ntap HintTxt\n", "line 2: \"HintTxt\" is not interactable"},
        {"wait 1\ntap StartBattleBtn\n", "line 2: \"StartBattleBtn\" is not interactable", true},
        // Before the first match the connection text is hidden.
        {"wait 1\nexpect-visible ConnectingTxt\n", "line 2: \"ConnectingTxt\" is not visible"},
        {"wait 1\n# hint\nexpect-text StartBattleBtn no such words\n",
         "line 3: \"StartBattleBtn\" shows \"" + Tavrin::Texts::Get("board.battle") +
             "\", not \"no such words\""},
        {"screenshot " + File("a.png") + "\n", "line 1: screenshot needs the window"},
        // A full disk refuses the text only when it is flushed; a folder refuses it at once.
        {"wait 1\ndump-state /dev/full\n", "line 2: cannot write /dev/full"},
        {"dump-ui /dev/full\n", "line 1: cannot write /dev/full"},
        {"dump-state " + folder_.string() + "\n", "line 1: cannot write " + folder_.string()},
    };
    for (const auto& c : cases) {
        // SetUp doesn't clear this stream, so the previous row's message would still be in it.
        err_.str("");
        // Play calls this after filling parts_, so the canvas is already there.
        afterBuild_ = [&c, this](engine::Scene&) {
            if (c.lockBattle) FindUnder(parts_.canvas->transform(), "StartBattleBtn")->SetInteractable(false);
        };
        // The appended dump is a probe: its file appears only if the script runs on past the
        // failing line.
        EXPECT_EQ(Play(c.script + "dump-state " + File("after.json") + "\n"), 1) << c.script;
        EXPECT_EQ(err_.str(), c.error + "\n");
        EXPECT_FALSE(std::filesystem::exists(File("after.json"))) << "nothing runs after the failed line";
        // Gives each row a first launch again. The folder name depends only on the process id and
        // the test name, so the paths already stored in the table stay valid.
        TearDown();
        SetUp();
    }
}

// An empty scene is enough, since prefs and quit touch no game object.
TEST_F(ScriptTest, AScriptFileMayStartWithAByteOrderMarkButAFolderIsRefused) {
    engine::App app([](engine::Scene&) {});
    EXPECT_FALSE(Tavrin::ScriptRunner::AttachFile(folder_.string(), app, {}, out_, err_));
    EXPECT_EQ(err_.str(), "grumbo: the script " + folder_.string() + " is a folder, not a file\n");
    err_.str("");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is attached. The mark's last escape ends at "p" only because that is no hex digit; a command
    // starting with a to f would need a split literal.
    std::ofstream(File("bom.txt")) << "\xEF\xBB\xBFprefs\nquit\n";
    ASSERT_TRUE(Tavrin::ScriptRunner::AttachFile(File("bom.txt"), app, {}, out_, err_)) << err_.str();
    EXPECT_EQ(app.Run(10), 0);
    // Shows that the run ended by quitting rather than by using up its 10 frames.
    EXPECT_TRUE(app.quitting());
}

TEST_F(ScriptTest, PrefsPrintsTheStoredProfileSortedByKey) {
    // There is no quit line, yet Play expects the app to be quitting, so the end of the script
    // must end the run too.
    EXPECT_EQ(Play("wait 0.5\nprefs\n"), 0);
    const std::string printed = out_.str();
    EXPECT_NE(printed.find("MatchCount=0\n"), std::string::npos) << printed;
    // "Gem" sorts before "Gold" because "e" precedes "o". If "Gem=" were absent, find would give
    // npos, the largest value, and the check would fail.
    EXPECT_LT(printed.find("Gem="), printed.find("Gold="));
}

}  // namespace
