#include <cmath>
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

// In the match the banner takes the bottom of the screen: a press on it is the banner's, and a press just
// above it draws the stick clear of it and steers as ever; the glow of the ring's edge runs along its top.
TEST_F(ScriptTest, TheBannerShowsInAMatchAndHidesOnTheScreensBetweenAndTheStickKeepsAboveIt) {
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
                               "dump-state " +
                               File("before.json") +
                               "\n"
                               "press 540 1850\ndrag 540 1700\nwait 0.5\n"
                               "dump-state " +
                               File("onBanner.json") +
                               "\n"
                               "dump-ui " +
                               File("onBanner.jsonl") +
                               "\n"
                               "release 540 1700\nwait 0.2\n"
                               "dump-state " +
                               File("above.json") +
                               "\n"
                               "press 540 1740\ndrag 540 1620\nwait 0.5\n"
                               "dump-state " +
                               File("steered.json") +
                               "\n"
                               "dump-ui " +
                               File("steered.jsonl") +
                               "\n"
                               "release 540 1620\n"
                               "quit\n";
    ASSERT_EQ(Play(script), 0) << err_.str();
    EXPECT_EQ(ReadText(File("board.jsonl")).find("\"AdBanner\""), std::string::npos) << "not on the board";
    const auto state = [&](const std::string& name) { return nlohmann::json::parse(ReadText(File(name))); };
    const auto moved = [](const nlohmann::json& a, const nlohmann::json& b) {
        return std::hypot(b["playerPos"][0].get<float>() - a["playerPos"][0].get<float>(),
                          b["playerPos"][2].get<float>() - a["playerPos"][2].get<float>());
    };
    EXPECT_LT(moved(state("before.json"), state("onBanner.json")), 0.05f)
        << "a press on the banner steers not";
    EXPECT_EQ(ReadText(File("onBanner.jsonl")).find("\"JoystickBackground\""), std::string::npos);
    const nlohmann::json above = state("above.json");
    const nlohmann::json steered = state("steered.json");
    EXPECT_GT(steered["playerPos"][2].get<float>() - above["playerPos"][2].get<float>(), 2.f)
        << "a drag up from just above the banner runs forward";
    std::istringstream lines(ReadText(File("steered.jsonl")));
    float stickBottom = -1.f, bannerTop = -1.f;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (!j.contains("rect")) continue;
        const float top = j["rect"][1].get<float>();
        if (j["name"] == "JoystickBackground") stickBottom = top + j["rect"][3].get<float>();
        if (j["name"] == "AdBanner") bannerTop = top;
    }
    ASSERT_GT(stickBottom, 0.f);
    ASSERT_GT(bannerTop, 0.f);
    EXPECT_LE(stickBottom, bannerTop) << "the stick is drawn above the banner";
}

// The countdown of a new profile's second Battle shows no interstitial however long the first took; from
// the third, one two minutes after launch holds the countdown until it is closed.
TEST_F(ScriptTest, AnInterstitialComesFromTheThirdBattleAndHoldsTheCountdownUntilItIsClosed) {
    for (const int played : {1, 2}) {
        SCOPED_TRACE(played);
        ScriptTest::TearDown();
        ScriptTest::SetUp();
        engine::KeyValueStore::Current().SetInt("MatchCount", played);
        std::string script = "wait 125\ntap BattleBtn\nwait 1.5\ndump-ui " + File("countdown.jsonl") + "\n";
        if (played == 2)
            script +=
                "wait 20\n"
                "expect-visible AdScreen\n"
                "expect-visible ConnectingTxt\n"
                "tap AdCloseBtn\n";
        script += "wait 8\ndump-state " + File("state.json") + "\nquit\n";
        ASSERT_EQ(Play(script), 0) << err_.str();
        EXPECT_EQ(ReadText(File("countdown.jsonl")).find("\"AdScreen\"") != std::string::npos, played == 2);
        EXPECT_TRUE(nlohmann::json::parse(ReadText(File("state.json")))["isMatchActive"].get<bool>());
    }
}

}  // namespace
