#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"

#include "FreshStart.h"
#include "ReadFile.h"
#include "TestFolder.h"
#include "TunedSettings.h"

namespace {

namespace fs = std::filesystem;

long Figure(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atol(text.c_str() + at + label.size());
}

/// A crowded match in the widest arena, traced by apitrace through the GL calls SDL's context really gets.
class GlTraceWindow : public FreshStart {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        if (std::system("command -v apitrace >/dev/null") != 0) GTEST_SKIP() << "apitrace is not installed";
        folder_ = e2e::FreshTestFolder("grumbo-trace");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// The frames of a full field with thirty rivals close around the user, counted from the GL trace, keep to
// the budget of 30 draw calls and 150k triangles, and the game's own --stats counts the very same figures;
// through the GLX context SDL makes under X and through EGL alike.
TEST_F(GlTraceWindow, ACrowdedFullFieldKeepsToTheBudgetAndStatsCountWhatTheTraceShows) {
    const fs::path settings = e2e::TunedSettings(folder_ / "settings", [](nlohmann::json& s) {
        s["collectibleFillRate"] = 1.0;
        s["spawnStartTime"] = 0.5;
        s["spawnMinRadius"] = 1.0;
        s["spawnRange"] = 9.0;
        s["minParticipantCount"] = 30;
        s["maxParticipantCount"] = 30;
        s["maxConcurrentEnemies"] = 30;
        s["fakeEnemyRate"] = 0.0;
    });
    const fs::path script = folder_ / "script.txt";
    std::ofstream(script)
        << "wait 1.5\ntap StartBattleBtn\nwait 5\njoystick 0.6 -0.5 1.5\njoystick -0.7 0.4 1.5\n"
           "wait 1\nquit\n";
    for (const std::string api : {"gl", "egl"}) {
        SCOPED_TRACE(api);
        const fs::path data = folder_ / ("data-" + api), out = folder_ / (api + ".out");
        {
            // The widest arena holds the most creatures; a strong user lives through the crowd.
            const auto store = engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(data.string()));
            store->SetInt("League", 50);
            store->SetInt("PlayerStartLevel", 8);
        }
        const std::string command =
            std::string(api == "egl" ? "SDL_VIDEO_X11_FORCE_EGL=1 " : "") + "SDL_AUDIODRIVER=dummy '" +
            GRUMBO_SOURCE_DIR + "/tools/trace-frame-budget.sh' --api " + api + " '" +
            (folder_ / (api + ".trace")).string() + "' -- '" + GRUMBO_BINARY +
            "' --ntp-host 127.0.0.1 --seed 4 --stats --data-dir '" + data.string() + "' --settings-dir '" +
            settings.string() + "' --script '" + script.string() + "' >'" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        const std::string text = e2e::ReadFile(out);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        std::cout << text;

        ASSERT_NE(text.find("trace: "), std::string::npos) << text;
        ASSERT_NE(text.find("stats: "), std::string::npos) << text;
        const std::string trace = text.substr(text.find("trace: ")),
                          stats = text.substr(text.find("stats: "));
        const long frames = Figure(trace, "trace: "), calls = Figure(trace, "draw calls peak "),
                   triangles = Figure(trace, "triangles peak ");
        EXPECT_GT(frames, 30) << text;  // a loaded machine draws fewer frames in the same game time
        EXPECT_GT(calls, 10) << "a crowd of rivals and the HUD";
        EXPECT_LE(calls, 30);
        EXPECT_GT(triangles, 10000) << "a full field";
        EXPECT_LE(triangles, 150000);
        // The meter reads a frame's counts as the next one starts: the run's last frame may go unread.
        EXPECT_NEAR(Figure(stats, "stats: "), frames, 1) << "the same frames";
        EXPECT_EQ(Figure(stats, "draw calls peak "), calls) << "--stats counts every draw call";
        EXPECT_EQ(Figure(stats, "triangles peak "), triangles) << "--stats counts every triangle";
    }
}

}  // namespace
