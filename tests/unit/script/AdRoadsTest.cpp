/*
 * Plays whole matches from text scripts and checks what ads do to the gold, the screens and the
 * countdown. Each script begins with the shared run to the End pop-up and adds its own taps and
 * waits. Play returns 0 when the script succeeds, and what a script cannot assert itself is
 * printed or dumped to a file and examined afterwards.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ScriptFixture.h"
#include "game/frame/Config.h"

namespace {

/// The first match, run straight out of the ring (no rock on that road for this seed) so that it ends in
/// seconds, up to the End pop-up.
const std::string kToTheEndPopUp =
    "wait 1\n"
    "tap StartBattleBtn\n"
    "wait 7\n"
    "joystick 0 -1 25\n"
    "wait 3\n"
    "expect-visible ClaimBtn\n";

// A file that cannot be opened gives an empty string.
std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Gold in the last `prefs` print of the script's output.
long long StoredGold(const std::string& out) {
    // Stays -1 when no gold line was printed. Each later match overwrites the earlier one, and
    // only a line that starts with the key counts.
    long long gold = -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Gold=", 0) == 0) gold = std::stoll(line.substr(5));
    return gold;
}

// Both cases tap the claim button and open the video. They differ in how long it runs before it is
// closed: about 1.5 s in the first, about 6.7 s in the second.
TEST_F(ScriptTest, AVideoWatchedToTheEndPaysTheMultipleAndOneClosedEarlyPaysNothing) {
    struct Case {
        std::string watch;
        bool paysMore;
    };
    // Kept outside the loop because the second case is measured against the first, so the unpaid
    // case has to run first.
    long long plain = -1;
    for (const Case& c : {Case{"", false}, Case{"wait 5.2\n", true}}) {
        // The output and the store are renewed for each case, as prefs-0.sqlite and
        // prefs-1.sqlite. Otherwise the second case would carry the first one's gold and would no
        // longer be playing its first match.
        out_.str("");
        engine::KeyValueStore::SetCurrent(
            engine::KeyValueStore::Open(folder_ / ("prefs-" + std::to_string(c.paysMore) + ".sqlite")));
        const std::string script = kToTheEndPopUp +
                                   "tap ClaimBtn\n"
                                   "wait 1.5\n"
                                   "expect-visible AdScreen\n" +
                                   c.watch +
                                   "tap AdCloseBtn\n"
                                   "wait 1\n"
                                   // A video closed early leaves the pop-up as it was: No thanks still pays.
                                   + (c.paysMore ? "" : "tap NoThanksBtn\n") +
                                   "wait 8\n"
                                   "expect-visible BattleBtn\n"
                                   "prefs\n"
                                   "quit\n";
        ASSERT_EQ(Play(script), 0) << err_.str();
        const long long gold = StoredGold(out_.str());
        if (!c.paysMore) {
            plain = gold;
            // Also rules out the -1 of a missing gold line, which would make the comparison in the
            // second case meaningless.
            EXPECT_GT(plain, 0);
        } else {
            // Only a lower bound is checked, because the multiple depends on where the marker
            // stood at the tap. With 100 plain gold, 200 or more passes.
            EXPECT_GE(gold, 2 * plain) << "the marker's multiple of the match gold";
        }
    }
}

// Visibility in the match is asserted by the script. Absence on the board is read from a dump
// taken there, before the next battle is tapped.
TEST_F(ScriptTest, TheBannerShowsInAMatchAndHidesOnTheScreensBetween) {
    const std::string script = kToTheEndPopUp +
                               "tap NoThanksBtn\n"
                               "wait 8\n"
                               "expect-visible BattleBtn\n"
                               "dump-ui " +
                               File("board.jsonl") +
                               "\n"
                               "tap BattleBtn\n"
                               "wait 8\n"
                               "expect-visible AdBanner\n"
                               "quit\n";
    ASSERT_EQ(Play(script), 0) << err_.str();
    // The quotes are part of the search, so a longer name that merely contains this one does not
    // match.
    EXPECT_EQ(ReadText(File("board.jsonl")).find("\"AdBanner\""), std::string::npos) << "not on the board";
}

// The 100 s wait clears the spacing between interstitials. The 20 s with the ad open are well over
// the 8 s that suffice after closing it, so a countdown running behind the ad would have finished
// and the connecting text would be gone.
TEST_F(ScriptTest, AnInterstitialBeforeAMatchHoldsTheCountdownUntilItIsClosed) {
    const std::string script = kToTheEndPopUp +
                               "tap NoThanksBtn\n"
                               "wait 8\n"
                               // Interstitials keep 90 s of game time apart.
                               "wait 100\n"
                               "tap BattleBtn\n"
                               "wait 1.5\n"
                               "expect-visible AdScreen\n"
                               "wait 20\n"
                               "expect-visible AdScreen\n"
                               "expect-visible ConnectingTxt\n"
                               "tap AdCloseBtn\n"
                               "wait 8\n"
                               "dump-state " +
                               File("state.json") +
                               "\n"
                               "quit\n";
    ASSERT_EQ(Play(script), 0) << err_.str();
    // The state is dumped 8 s after the ad closes, so an active match shows that the countdown
    // resumed and ran out.
    EXPECT_TRUE(nlohmann::json::parse(ReadText(File("state.json")))["isMatchActive"].get<bool>());
}

}  // namespace
