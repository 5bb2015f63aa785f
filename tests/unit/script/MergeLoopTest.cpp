/*
 * Plays one long script through the real game and checks the state it leaves behind at four
 * moments. The script dumps the state to JSON files when the match has ended, when the board is
 * up, after the merge and during the second match; the test parses them once the run is over. What
 * only the profile shows is read from the key-value store at the end. The dumps are compared with
 * each other, so their order in the script matters.
 */
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScriptFixture.h"
#include "game/frame/Texts.h"

namespace {

// A file that can't be opened gives an empty object, so a missing dump shows up in the checks and
// not here.
nlohmann::json ReadState(const std::string& file) {
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::object();
    if (in) in >> j;
    return j;
}

// The state must hold a "screen" list: on a const object the lookup does not add a missing key.
bool Shows(const nlohmann::json& state, const std::string& screen) {
    const auto& screens = state["screen"];
    return std::find(screens.begin(), screens.end(), screen) != screens.end();
}

// The loop a player goes round: a match, its end, the gold landing in the header of the board, two cards
// bought and merged by a drag, and the next match at the new start level.
TEST_F(ScriptTest, MatchEndBoardBuyMergeAndTheNextMatchAtTheNewStartLevel) {
    // Some gold saved up from earlier, so that two cards are affordable whatever the match pays.
    engine::KeyValueStore::Current().SetString("Gold", "400");
    const std::string script =
        "wait 1\n"
        "tap StartBattleBtn\n"
        "# the user stands still until the match is over\n"
        "wait 240\n"
        "dump-state " +
        File("end.json") +
        "\n"
        "tap NoThanksBtn\n"
        "# the coins fly into the header, then the board fades in\n"
        "wait 5\n"
        "dump-state " +
        File("board.json") +
        "\n"
        "tap PurchaseBtn\n"
        "wait 0.2\n"
        "tap PurchaseBtn\n"
        "wait 0.2\n"
        "drag-object MergeSlot1 MergeSlot0\n"
        "wait 0.5\n"
        "expect-text CharacterLevelTxt " +
        Tavrin::Texts::Format("board.level", {{"n", "2"}}) +
        "\n"
        "dump-state " +
        File("merged.json") +
        "\n"
        "tap BattleBtn\n"
        "# a new profile's second match starts with no interstitial\n"
        "wait 9\n"
        "dump-state " +
        File("next.json") +
        "\n"
        "quit\n";
    // An ASSERT, since the dumps read next exist only if the script got that far. Its waits alone
    // come to 255.9 seconds.
    ASSERT_EQ(Play(script, 60 * 300), 0) << err_.str();
    const auto end = ReadState(File("end.json")), board = ReadState(File("board.json")),
               merged = ReadState(File("merged.json")), next = ReadState(File("next.json"));
    EXPECT_TRUE(Shows(end, "EndPopUp")) << end.dump();
    EXPECT_FALSE(end["isMatchActive"].get<bool>());
    // Dumped before the two purchases, so whatever exceeds the seeded 400 came from the match.
    const long long paid = board["gold"].get<long long>();
    EXPECT_GT(paid, 400) << "the match paid gold";

    EXPECT_TRUE(Shows(board, "MergeBoard")) << board.dump();
    EXPECT_TRUE(Shows(board, "GameMenu"));
    EXPECT_EQ(board["formation"], nlohmann::json({1, 0, 0}));

    // The two purchases fill 1,0,0 up to 1,1,1; dragging slot 1 onto slot 0 makes a 2 there and
    // empties slot 1.
    EXPECT_EQ(merged["formation"], nlohmann::json({2, 0, 1})) << "bought twice, slot 1 merged onto slot 0";
    EXPECT_EQ(merged["playerStartLevel"].get<int>(), 2);
    EXPECT_LT(merged["gold"].get<long long>(), paid) << "the cards cost gold";
    EXPECT_GT(merged["gem"].get<long long>(), end["gem"].get<long long>()) << "the merge paid gems";

    EXPECT_TRUE(next["isMatchActive"].get<bool>()) << next.dump();
    EXPECT_FALSE(Shows(next, "MergeBoard"));
    EXPECT_EQ(next["playerLevel"].get<int>(), 2) << "the second match starts at the new start level";
    // The second match counts while it is still being played.
    EXPECT_EQ(engine::KeyValueStore::Current().GetInt("MatchCount"), 2);
    EXPECT_EQ(engine::KeyValueStore::Current().GetString("Formation"), "2,0,1");
}

}  // namespace
