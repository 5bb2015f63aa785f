/*
 * Plays a random script for each of two seeds through the headless game binary and checks what the
 * run leaves behind. RandomScript turns a seed into script text, and the test writes that to a
 * scratch folder and runs the binary there through the shell. It then reads the exit status,
 * stderr and the last state dump. The prefs command comes last because it opens the data folder
 * that the finished run wrote.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FreshStart.h"
#include "ReadFile.h"

namespace {

namespace fs = std::filesystem;

using e2e::ReadFile;

// A restless thumb: presses, drags and releases anywhere (off the canvas too), stick pushes past full,
// leaving and coming back, long absences, state dumps, all in random order.
std::string RandomScript(unsigned seed, int steps, const fs::path& state) {
    // One seed gives one script on a given standard library; the distributions may draw
    // differently on another.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::ostringstream s;
    s << "wait 1\ntap StartBattleBtn\n";
    char line[96];
    for (int i = 0; i < steps; ++i) {
        // Drawn on every step, even for cases that ignore them. The ranges overshoot the 1080 x
        // 1920 canvas by 50 on each side.
        const int x = pick(-50, 1130), y = pick(-50, 1970);
        switch (pick(0, 9)) {
            case 0:
            case 1:
                std::snprintf(line, sizeof line, "press %d %d", x, y);
                break;
            case 2:
            case 3:
                std::snprintf(line, sizeof line, "drag %d %d", x, y);
                break;
            case 4:
                std::snprintf(line, sizeof line, "release %d %d", x, y);
                break;
            case 5:
                std::snprintf(line, sizeof line, "joystick %.2f %.2f %.1f", real(-1.5f, 1.5f),
                              real(-1.5f, 1.5f), real(0.f, 3.f));
                break;
            case 6:
                std::snprintf(line, sizeof line, "wait %.2f", real(0.f, 3.f));
                break;
            case 7:
                std::snprintf(line, sizeof line, "focus lost\nwait %.1f\nfocus gained", real(0.f, 8.f));
                break;
            case 8:
                std::snprintf(line, sizeof line, "clock +%d", pick(1, 200000));
                break;
            default:
                // The buffer holds 95 characters and the terminator, so the path may take up to 84
                // before snprintf cuts it.
                std::snprintf(line, sizeof line, "dump-state %s", state.c_str());
                break;
        }
        s << line << '\n';
    }
    // Guarantees a state file for the test even if no random step dumped one.
    s << "dump-state " << state.string() << "\nquit\n";
    return s.str();
}

// Random input never breaks the game: the run ends cleanly, logs no error, the match state still reads whole
// and the stored profile still opens.
using RandomInput = FreshStart;

TEST_F(RandomInput, TouchesFocusAndClockJumpsNeverBreakTheGame) {
    const fs::path folder = fs::temp_directory_path() / ("grumbo-random-input-" + std::to_string(::getpid()));
    for (unsigned seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        // The second seed must not start from the first one's data.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path script = folder / "script.txt", state = folder / "state.json";
        std::ofstream(script) << RandomScript(seed, 600, state);
        const std::string binary = GRUMBO_BINARY;
        const std::string run = "cd '" + folder.string() + "' && SDL_AUDIODRIVER=dummy '" + binary +
                                "' --headless --ntp-host 127.0.0.1 --seed " + std::to_string(seed) +
                                " --data-dir data --script '" + script.string() + "' >stdout 2>stderr";
        const int raw = std::system(run.c_str());
        // This status is the shell's: a game killed by a signal normally shows as 128 plus the
        // signal number, which the zero check below catches.
        ASSERT_TRUE(WIFEXITED(raw));
        const std::string err = ReadFile(folder / "stderr");
        EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
        EXPECT_EQ(err.find("error"), std::string::npos) << err;

        // With exceptions off, a cut or empty dump gives a discarded value instead of throwing.
        const nlohmann::json dump = nlohmann::json::parse(ReadFile(state), nullptr, false);
        ASSERT_FALSE(dump.is_discarded());
        EXPECT_TRUE(dump.at("isPlayerAlive").is_boolean());
        EXPECT_EQ(dump.at("playerPos").size(), 3u);

        const std::string prefs =
            "cd '" + folder.string() + "' && '" + binary + "' prefs --data-dir data >prefs";
        ASSERT_EQ(std::system(prefs.c_str()), 0);
        EXPECT_NE(ReadFile(folder / "prefs").find("MatchCount="), std::string::npos);
    }
    // A failed ASSERT returns before this, so that seed's folder stays on disk.
    fs::remove_all(folder);
}

}  // namespace
