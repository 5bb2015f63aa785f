#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "FreshStart.h"
#include "ReadFile.h"
#include "TestFolder.h"

namespace {

namespace fs = std::filesystem;

using e2e::ReadFile;

/// Distinct colours in a PNG (sampled on a grid); 0 when it cannot be read.
int ColourCount(const fs::path& png) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
    if (!pixels) return 0;
    std::set<int> colours;
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8) {
            const unsigned char* p = pixels + 3 * (y * w + x);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    stbi_image_free(pixels);
    return static_cast<int>(colours.size());
}

/// The colour at (x, y) given as fractions of the width and height; black when it cannot be read.
glm::ivec3 PixelAt(const fs::path& png, float fx, float fy) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
    if (!pixels) return glm::ivec3(0);
    const int x = std::min(w - 1, static_cast<int>(fx * w)), y = std::min(h - 1, static_cast<int>(fy * h));
    const unsigned char* p = pixels + 3 * (y * w + x);
    const glm::ivec3 colour(p[0], p[1], p[2]);
    stbi_image_free(pixels);
    return colour;
}

/// The real binary in its window, driven by a script.
class ScriptWindow : public FreshStart {
  protected:
    void SetUp() override { folder_ = e2e::FreshTestFolder("grumbo-script-e2e"); }
    void TearDown() override { fs::remove_all(folder_); }

    int Run(const std::string& script) {
        const fs::path file = folder_ / "script.txt";
        std::ofstream(file) << script;
        const std::string command =
            "cd '" + folder_.string() +
            "' && SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy '" + GRUMBO_BINARY +
            "' --ntp-host 127.0.0.1 --seed 4 --data-dir data --script '" + file.string() +
            "' >stdout 2>stderr";
        const int raw = std::system(command.c_str());
        err_ = ReadFile(folder_ / "stdout") + ReadFile(folder_ / "stderr");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    nlohmann::json Json(const std::string& name) const {
        std::ifstream in(folder_ / name);
        nlohmann::json j = nlohmann::json::object();
        if (in) in >> j;
        return j;
    }

    fs::path folder_;
    std::string err_;
};

TEST_F(ScriptWindow, FirstLaunchBattleCountdownJoystickAndScreenshots) {
    constexpr int kCountdownFrames = 300;
    std::string script =
        "wait 1.5\n"
        "expect-visible StartBattleBtn\n"
        "screenshot start.png\n"
        "tap StartBattleBtn\n";
    // The countdown is watched frame by frame: its GO shows for about half a second.
    for (int i = 0; i < kCountdownFrames; ++i)
        script += "frames 1\ndump-ui ui" + std::to_string(i) + ".jsonl\n";
    script +=
        "wait 1\n"
        "dump-state before.json\n"
        "press 540 1500\n"
        "drag 560 1500\n"
        "drag 700 1500\n"
        "wait 1.5\n"
        "dump-ui held.jsonl\n"
        "screenshot mid.png\n"
        "release 700 1500\n"
        "dump-state after.json\n"
        "quit\n";
    ASSERT_EQ(Run(script), 0) << err_;

    EXPECT_GT(ColourCount(folder_ / "start.png"), 8) << "the start frame is not blank";
    EXPECT_GT(ColourCount(folder_ / "mid.png"), 8) << "the mid-match frame is not blank";

    bool sawGo = false;
    for (int i = 0; i < kCountdownFrames && !sawGo; ++i) {
        std::istringstream lines(ReadFile(folder_ / ("ui" + std::to_string(i) + ".jsonl")));
        for (std::string line; std::getline(lines, line);) {
            const auto o = nlohmann::json::parse(line);
            if (o["name"] == "ConnectingTxt" && o.value("text", "") == "GO") sawGo = true;
        }
    }
    EXPECT_TRUE(sawGo) << "the countdown reached GO";

    const std::string held = ReadFile(folder_ / "held.jsonl");
    EXPECT_NE(held.find("\"JoystickBackground\""), std::string::npos) << "the stick is drawn under the thumb";
    EXPECT_NE(held.find("\"JoystickHandle\""), std::string::npos);
    const auto before = Json("before.json"), after = Json("after.json");
    ASSERT_TRUE(before.value("isMatchActive", false)) << before.dump();
    EXPECT_GT(after["playerPos"][0].get<float>() - before["playerPos"][0].get<float>(), 2.f)
        << "dragging right moves the user's character to +x";
}

// Running out towards the ring's edge (this seed starts the user at about (10.4, 7.9)), the screen's border
// turns red, a banner says why and an arrow points back; before the run none of it shows.
TEST_F(ScriptWindow, NearingTheRingsEdgeRedsTheBorderAndPointsBack) {
    const std::string script =
        "wait 1\ntap StartBattleBtn\nwait 7\n"
        "screenshot calm.png\ndump-state calm.json\n"
        "press 540 1500\ndrag 636 1428\nwait 1\n"
        "screenshot warned.png\ndump-state warned.json\ndump-ui warned.jsonl\n"
        "release 636 1428\nquit\n";
    ASSERT_EQ(Run(script), 0) << err_;
    EXPECT_FALSE(Json("calm.json").value("edgeWarning", true));
    const auto warned = Json("warned.json");
    ASSERT_TRUE(warned.value("isPlayerAlive", false)) << warned.dump();
    EXPECT_TRUE(warned.value("edgeWarning", false)) << warned.dump();
    const std::string ui = ReadFile(folder_ / "warned.jsonl");
    EXPECT_NE(ui.find("\"EdgeArrow\""), std::string::npos);
    EXPECT_NE(ui.find("快回中心"), std::string::npos);
    const auto red = [](glm::ivec3 c) { return c.r > c.g + 60 && c.r > c.b + 60; };
    for (const float v : {0.3f, 0.5f, 0.7f}) {
        const glm::ivec3 calm = PixelAt(folder_ / "calm.png", 0.005f, v);
        const glm::ivec3 border = PixelAt(folder_ / "warned.png", 0.005f, v);
        EXPECT_FALSE(red(calm)) << calm.r << ' ' << calm.g << ' ' << calm.b;
        EXPECT_TRUE(red(border)) << border.r << ' ' << border.g << ' ' << border.b;
    }
}

TEST_F(ScriptWindow, ARewardedVideoCoversTheScreenAndTheBannerRunsAlongTheBottomOfAMatch) {
    const std::string script =
        "wait 1\ntap StartBattleBtn\nwait 7\n"
        // Straight out of the ring: the match ends in seconds.
        "joystick 0 -1 25\nwait 3\n"
        "tap ClaimBtn\nwait 2.5\nscreenshot video.png\n"
        "wait 4\ntap AdCloseBtn\nwait 8\n"
        "tap BattleBtn\nwait 8\nscreenshot banner.png\nquit\n";
    ASSERT_EQ(Run(script), 0) << err_;
    const glm::ivec3 clip = PixelAt(folder_ / "video.png", 0.5f, 0.55f);
    const glm::ivec3 backdrop = PixelAt(folder_ / "video.png", 0.03f, 0.97f);
    EXPECT_TRUE(clip.b > 200 && clip.r < 130)
        << "the clip's blue panel: " << clip.r << ' ' << clip.g << ' ' << clip.b;
    EXPECT_TRUE(backdrop.r < 30 && backdrop.g < 30 && backdrop.b < 40)
        << "the dark backdrop over the screens";
    const glm::ivec3 banner = PixelAt(folder_ / "banner.png", 0.9f, 0.99f);
    const glm::ivec3 above = PixelAt(folder_ / "banner.png", 0.9f, 0.85f);
    EXPECT_TRUE(banner.r < 60 && banner.g < 60 && banner.b < 90 && banner.b > banner.r)
        << "the banner strip: " << banner.r << ' ' << banner.g << ' ' << banner.b;
    EXPECT_NE(banner, above) << "the arena shows above the strip";
}

TEST_F(ScriptWindow, AFailedExpectationExitsWithItsLine) {
    EXPECT_EQ(Run("wait 0.5\n# nothing is called so\nexpect-visible NoSuchThing\nquit\n"), 1);
    EXPECT_NE(err_.find("line 3: \"NoSuchThing\" is not visible"), std::string::npos) << err_;
}

}  // namespace
