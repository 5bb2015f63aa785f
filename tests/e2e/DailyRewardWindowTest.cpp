/*
 * Runs the game's own binary against a prepared save and a local time server, then checks the
 * reward calendar twice: in the dumped interface objects and in the screenshot. The test writes
 * the stored days first, starts the server, and hands the game a script that opens the calendar,
 * dumps it and quits. The dump supplies the texts and the cell rectangles, and those rectangles
 * tell the picture check where to look for the gold frame.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../unit/platform/LocalTimeServer.h"
#include "FreshStart.h"
#include "Picture.h"
#include "ReadFile.h"
#include "TestFolder.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/Texts.h"
#include "game/ui/kit/ScreenKit.h"

namespace fs = std::filesystem;

namespace {

// The calendar in the window, with a time server that answers: the days of the month are laid out with their
// captions, the missed and the claimed day carry their stamps, and today's open day is framed in gold.
class DailyRewardWindow : public FreshStart {
  protected:
    // A skip returns before folder_ is set, and the test framework still calls TearDown, which
    // then passes an empty path to remove_all.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        folder_ = e2e::FreshTestFolder("grumbo-calendar");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(DailyRewardWindow, TheCalendarShowsItsDaysAndFramesToday) {
    // Installed three days ago: day 1 claimed, day 2 missed, day 3 is today's.
    const engine::Clock& clock = engine::Clock::Current();
    // Local midnight: at 10:00 SecondsOfDay is 36000, so taking it off the local time leaves the
    // start of the day.
    const int64_t today = clock.LocalSeconds() - clock.SecondsOfDay();
    const fs::path data = folder_ / "data";
    {
        // The block ends the store's life before the game opens the same data folder.
        const auto store = engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(data.string()));
        store->SetInt("MatchCount", 1);
        store->SetInt("InstallDay", static_cast<int>(today - 3 * 86400));
        store->SetInt("InstallTime", static_cast<int>(today - 3 * 86400 + 3600));
        // Two set entries plus 26 zeros make the 28 comma-separated days that the caption loop
        // below expects.
        std::string days = "2,1";
        for (int i = 2; i < 28; ++i) days += ",0";
        store->SetString("DailyRewards", days);
    }
    ntptest::LocalTimeServer server(
        [](const ntptest::Packet& request) {
            // NTP counts seconds from 1900 and Unix time from 1970; the constant is the gap
            // between the two. The protocol's seconds field has 32 bits, hence the cast.
            return ntptest::Answer(request, static_cast<uint32_t>(std::time(nullptr) + 2208988800LL));
        },
        48, 16);
    const fs::path script = folder_ / "calendar.txt", dump = folder_ / "ui.jsonl",
                   shot = folder_ / "calendar.png";
    // The temporary stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the game reads it.
    std::ofstream(script) << "wait 2\ntap DailyRewardControllerBtn\nwait 1.5\ndump-ui " << dump.string()
                          << "\nscreenshot " << shot.string() << "\nquit\n";
    const fs::path log = folder_ / "log.txt";
    const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(GRUMBO_BINARY) + "' --ntp-host " +
                                server.server() + " --lang en --data-dir '" + data.string() + "' --script '" +
                                script.string() + "' >'" + log.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    // A game killed by a signal counts as -1, so it fails here as well, with its log as the
    // message.
    ASSERT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << e2e::ReadFile(log);

    // What is shown under the calendar, in drawing order.
    std::map<std::string, int> texts;
    std::map<std::string, glm::vec4> rects;
    // day holds the cell read last, so a Highlight is credited to the cell listed before it. Names
    // are appended to framed, so a second frame would make the comparison below fail.
    std::string day, framed, noNetwork;
    std::istringstream lines(e2e::ReadFile(dump));
    bool inCalendar = false;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        const std::string name = object.value("name", "");
        if (name == "DailyRewardController") inCalendar = true;
        if (!inCalendar) continue;
        if (name.rfind("DailyRewardListItem-", 0) == 0) {
            day = name;
            const auto r = object.at("rect");
            // Left, top, width and height in canvas units, as goldOnEdge reads them.
            rects[name] = {r[0], r[1], r[2], r[3]};
        }
        if (name == "Highlight") framed += day;
        if (name == "NoNetworkTxt") noNetwork = object.value("text", "");
        if (object.contains("text")) ++texts[object["text"].get<std::string>()];
    }
    ASSERT_TRUE(inCalendar) << "the calendar opened";
    EXPECT_EQ(noNetwork, "") << "the time server answered";
    // This process looks captions up itself, so it needs the language the game was given with
    // --lang.
    Tavrin::Texts::Use("en");
    for (int d = 1; d <= 28; ++d)
        EXPECT_EQ(texts[Tavrin::Texts::Format("daily.day", {{"n", std::to_string(d)}})], 1) << d;
    EXPECT_GT(texts[Tavrin::Texts::Get("daily.thumb.freeGold")], 0);
    EXPECT_EQ(framed, "DailyRewardListItem-03") << "only today's day is framed";

    // The frame is drawn: gold along today's cell's edge, none along tomorrow's.
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot));
    // Samples 41 points across the cell, each one unit either side of the top and bottom edges, so
    // 164 at most. The left and right edges are not sampled.
    auto goldOnEdge = [&](const glm::vec4& r) {
        int gold = 0;
        for (int i = 0; i <= 40; ++i) {
            const float x = r.x + r.z * static_cast<float>(i) / 40.f;
            for (const float y : {r.y - 1.f, r.y + 1.f, r.y + r.w - 1.f, r.y + r.w + 1.f})
                gold +=
                    e2e::ShadeOf(picture.At(picture.CanvasPoint({x, y})), Tavrin::ScreenKit::kRowHighlight);
        }
        return gold;
    };
    EXPECT_GT(goldOnEdge(rects["DailyRewardListItem-03"]), 40);
    EXPECT_EQ(goldOnEdge(rects["DailyRewardListItem-04"]), 0);
}

}  // namespace
