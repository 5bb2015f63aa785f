#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/ui/world/ModelLibrary.h"

#include "FreshStart.h"
#include "Picture.h"
#include "ReadFile.h"
#include "TestFolder.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

using e2e::Picture;
using e2e::ReadFile;
using e2e::ShadeOf;

long Figure(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::stol(text.substr(at + label.size()));
}

/// The real binary in the test's display, with a fresh data folder; the network time server is a closed local
/// port, so no run waits on the network.
class ArenaWindow : public FreshStart {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        folder_ = e2e::FreshTestFolder("grumbo-arena-window");
    }
    void TearDown() override { fs::remove_all(folder_); }

    Result Run(const std::string& args) const {
        const fs::path out = folder_ / "stdout", err = folder_ / "stderr";
        const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(GRUMBO_BINARY) +
                                    "' --ntp-host 127.0.0.1 --data-dir '" + (folder_ / "data").string() +
                                    "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        Result result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = ReadFile(out);
        result.err = ReadFile(err);
        return result;
    }

    fs::path folder_;
};

// The bot plays a match in the window; the last frame shows the arena around the user's character, its level
// model in the middle, and the stats label; the frame keeps to the draw call and triangle budget.
TEST_F(ArenaWindow, TheBotsMatchIsDrawnAroundTheUsersCharacter) {
    const fs::path shot = folder_ / "arena.png";
    const Result r =
        // Slow enough that a loaded machine's longer frames do not carry the match to its end by the last
        // one.
        Run("--autoplay --seed 3 --time-scale 1.5 --frames 420 --stats --screenshot '" + shot.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;

    const long drawCalls = Figure(r.out, "draw calls peak "), triangles = Figure(r.out, "triangles peak ");
    EXPECT_GT(drawCalls, 3) << r.out;
    EXPECT_LE(drawCalls, 30) << r.out;
    EXPECT_GT(triangles, 1000) << r.out;
    EXPECT_LE(triangles, 150000) << r.out;

    Picture pic;
    ASSERT_TRUE(pic.Load(shot));
    const Tavrin::ModelLibrary& lib = Tavrin::ModelLibrary::Instance();
    ASSERT_GT(lib.levelCount(), 0);
    const glm::vec4 ground = lib.Environment(0)->ground;

    // The camera keeps the character just below the middle; the ground shows on a circle around it.
    const glm::vec2 character(0.5f, 0.515f);
    int groundHits = 0;
    const int samples = 24;
    for (int i = 0; i < samples; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / samples;
        const glm::vec2 p = character + glm::vec2(std::cos(a) * 0.2f, std::sin(a) * 0.2f * 9.0f / 16.0f);
        if (ShadeOf(pic.At(pic.Point(p.x, p.y)), ground)) ++groundHits;
    }
    EXPECT_GE(groundHits, samples / 2);

    // Some level's body colour within a small box around the character, and not the ground's.
    int bodyPixels = 0;
    for (float v = character.y - 0.03f; v <= character.y + 0.03f; v += 0.002f)
        for (float u = character.x - 0.06f; u <= character.x + 0.06f; u += 0.004f) {
            const glm::vec3 px = pic.At(pic.Point(u, v));
            if (ShadeOf(px, ground)) continue;
            for (int level = 1; level <= lib.levelCount(); ++level)
                if (ShadeOf(px, lib.Level(level)->bodyColor)) {
                    ++bodyPixels;
                    break;
                }
        }
    EXPECT_GE(bodyPixels, 20);

    // The stats label: dark glyphs in the top left corner.
    int dark = 0;
    for (float v = 0.015f; v < 0.08f; v += 0.002f)
        for (float u = 0.02f; u < 0.3f; u += 0.002f)
            if (glm::length(pic.At(pic.Point(u, v))) < 0.35f) ++dark;
    EXPECT_GE(dark, 40);
}

// Headless, the stats are the bot's match figures; without the bot there is nothing to show.
// The bot plays the whole loop in the window: the Start pop-up, the match with its HUD and minimap, the End
// pop-up's coins, then the merge board, where the run ends once the bot has played it; no frame of any of
// them passes the draw budget.
TEST_F(ArenaWindow, TheBotPlaysThroughTheScreensWithinTheDrawBudget) {
    const fs::path shot = folder_ / "board.png";
    const Result r =
        Run("--autoplay --seed 3 --time-scale 20 --matches 1 --stats --frames 100000 --screenshot '" +
            shot.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("match 1: rank "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", start level 1\n"), std::string::npos) << r.out;
    const long drawCalls = Figure(r.out, "draw calls peak ");
    EXPECT_GT(drawCalls, 3) << r.out;
    EXPECT_LE(drawCalls, 30) << r.out;
    // The last frame is the board: the orange battle button at the bottom, nothing faded over it.
    Picture pic;
    ASSERT_TRUE(pic.Load(shot));
    int orange = 0, all = 0;
    for (float y = 1790.f; y < 1850.f; y += 4.f)
        for (float x = 260.f; x < 380.f; x += 4.f, ++all)
            if (glm::length(pic.At(pic.CanvasPoint({x, y})) - glm::vec3(1.f, 0.69f, 0.125f)) < 0.15f)
                ++orange;
    EXPECT_GT(orange, all / 2) << "the battle button";
}

TEST_F(ArenaWindow, StatsNeedTheWindowOrTheBot) {
    const Result r = Run("--headless --stats --frames 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--stats"), std::string::npos) << r.err;
    const Result bot = Run("--headless --stats --autoplay --matches 1 --seed 2");
    EXPECT_EQ(bot.status, 0) << bot.err;
    EXPECT_NE(bot.out.find("\nbalance: median length "), std::string::npos) << bot.out;
}

}  // namespace
