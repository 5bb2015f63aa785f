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
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "FreshStart.h"
#include "ReadFile.h"
#include "TestFolder.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

using e2e::ReadFile;

/// Distinct colours in a PNG (sampled on a grid); 0 when it cannot be read.
int ColourCount(const fs::path& png) {
    int w = 0, h = 0, channels = 0;
    // The last argument forces three bytes per pixel whatever the file holds, which the offsets
    // below rely on.
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
    if (!pixels) return 0;
    std::set<int> colours;
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8) {
            const unsigned char* p = pixels + 3 * (y * w + x);
            // Packs the three channels into one int so that the set compares whole colours: (1, 2,
            // 3) becomes 66051.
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
    // A fraction of 1 would land one past the end: at width 1080 it gives 1080, cut to 1079.
    // Negative fractions are not clamped.
    const int x = std::min(w - 1, static_cast<int>(fx * w)), y = std::min(h - 1, static_cast<int>(fy * h));
    const unsigned char* p = pixels + 3 * (y * w + x);
    const glm::ivec3 colour(p[0], p[1], p[2]);
    stbi_image_free(pixels);
    return colour;
}

/// A decoded PNG with its pixels as canvas units see them: the canvas fills the shorter side.
struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    float scale = 1.f;
    explicit Shot(const fs::path& png) {
        int channels = 0;
        if (unsigned char* p = stbi_load(png.c_str(), &w, &h, &channels, 3)) {
            rgb.assign(p, p + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
            stbi_image_free(p);
        }
        scale = std::min(static_cast<float>(w) / 1080.f, static_cast<float>(h) / 1920.f);
    }
    /// The colour at a point in canvas units (from the top left).
    glm::ivec3 At(glm::vec2 canvas) const {
        const int x = std::clamp(static_cast<int>(canvas.x * scale), 0, w - 1);
        const int y = std::clamp(static_cast<int>(canvas.y * scale), 0, h - 1);
        const unsigned char* p =
            &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

/// The rectangle (x, y, w, h in canvas units) of the first object of that name in a dump-ui file, and its
/// text; an empty rectangle when it is not there.
struct Dumped {
    glm::vec4 rect{0.f};
    std::string text;
};
Dumped FindDumped(const fs::path& jsonl, const std::string& name, const std::string& parent = "") {
    std::istringstream lines(ReadFile(jsonl));
    bool inParent = parent.empty();
    for (std::string line; std::getline(lines, line);) {
        const auto o = nlohmann::json::parse(line);
        if (!inParent) {
            inParent = o["name"] == parent;
            continue;
        }
        if (o["name"] != name) continue;
        const auto& r = o["rect"];
        return {{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()},
                o.value("text", std::string())};
    }
    return {};
}

/// The real binary in its window, driven by a script.
class ScriptWindow : public FreshStart {
  protected:
    void SetUp() override { folder_ = e2e::FreshTestFolder("grumbo-script-e2e"); }
    void TearDown() override { fs::remove_all(folder_); }

    int Run(const std::string& script) {
        const fs::path file = folder_ / "script.txt";
        std::ofstream(file) << script;
        // The shell keeps a video driver already set in the environment and falls back to
        // offscreen when it is unset or empty.
        const std::string command =
            "cd '" + folder_.string() +
            "' && SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy '" + GRUMBO_BINARY +
            "' --ntp-host 127.0.0.1 --seed 4 --data-dir data --script '" + file.string() +
            "' >stdout 2>stderr";
        const int raw = std::system(command.c_str());
        // Holds both streams, stdout first, and is replaced by each Run.
        err_ = ReadFile(folder_ / "stdout") + ReadFile(folder_ / "stderr");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // A file that cannot be opened gives an empty object, so value() falls back to its default;
    // malformed JSON throws and fails the test.
    nlohmann::json Json(const std::string& name) const {
        std::ifstream in(folder_ / name);
        nlohmann::json j = nlohmann::json::object();
        if (in) in >> j;
        return j;
    }

    /// Stores a profile in the data folder the game is started on.
    void Profile(const std::vector<std::pair<const char*, const char*>>& values) const {
        const auto store =
            engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile((folder_ / "data").string()));
        for (const auto& [key, value] : values) store->SetString(key, value);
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
    // The state is dumped before the press and again after the release, so the two positions span
    // the whole push. The held dump and the screenshot come before the release, while the thumb is
    // still down.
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
    // Stops at the first frame that shows GO. Each line of a dump is a JSON object of its own and
    // must have a name; text may be absent.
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
    // Movement means something only in a running match, so the test stops here if none had
    // started.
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
    // The video is pictured 2.5 s after the claim and closed 4 s later. The banner is pictured in
    // a second match, 8 s after its button is tapped.
    const std::string script =
        "wait 1\ntap StartBattleBtn\nwait 7\n"
        // Straight out of the ring: the match ends in seconds.
        "joystick 0 -1 25\nwait 3\n"
        "tap ClaimBtn\nwait 2.5\nscreenshot video.png\n"
        "wait 4\ntap AdCloseBtn\nwait 8\n"
        "tap BattleBtn\nwait 8\nscreenshot banner.png\nquit\n";
    ASSERT_EQ(Run(script), 0) << err_;
    // An unreadable picture comes back black, which would pass the backdrop check but fails this
    // one, as blue must exceed 200.
    const glm::ivec3 clip = PixelAt(folder_ / "video.png", 0.5f, 0.55f);
    const glm::ivec3 backdrop = PixelAt(folder_ / "video.png", 0.03f, 0.97f);
    EXPECT_TRUE(clip.b > 200 && clip.r < 130)
        << "the clip's blue panel: " << clip.r << ' ' << clip.g << ' ' << clip.b;
    EXPECT_TRUE(backdrop.r < 30 && backdrop.g < 30 && backdrop.b < 40)
        << "the dark backdrop over the screens";
    const glm::ivec3 banner = PixelAt(folder_ / "banner.png", 0.9f, 0.99f);
    const glm::ivec3 above = PixelAt(folder_ / "banner.png", 0.9f, 0.85f);
    // Blue must exceed red, so plain black does not count as the banner.
    EXPECT_TRUE(banner.r < 60 && banner.g < 60 && banner.b < 90 && banner.b > banner.r)
        << "the banner strip: " << banner.r << ' ' << banner.g << ' ' << banner.b;
    EXPECT_NE(banner, above) << "the arena shows above the strip";
}

TEST_F(ScriptWindow, AFailedExpectationExitsWithItsLine) {
    EXPECT_EQ(Run("wait 0.5\n# nothing is called so\nexpect-visible NoSuchThing\nquit\n"), 1);
    EXPECT_NE(err_.find("line 3: \"NoSuchThing\" is not visible"), std::string::npos) << err_;
}

// A tap on an arena the gems do not cover: a note by its price says so on the shop, where before the tap
// that place showed the arena's tile.
TEST_F(ScriptWindow, ARefusedPurchaseSaysWhyByItsButton) {
    Profile({{"MatchCount", "1"}, {"MergeTutorial", "2"}, {"PurchaseCount", "1"}, {"Gem", "3"}});
    const std::string script =
        "wait 2\ntap EnvironmentShopBtn\nwait 0.6\nscreenshot before.png\n"
        "drag-object PurchaseBtn PurchaseBtn\nwait 0.1\nscreenshot after.png\ndump-ui after.jsonl\nquit\n";
    ASSERT_EQ(Run(script), 0) << err_;
    const Dumped note = FindDumped(folder_ / "after.jsonl", "RefusalNote");
    const Dumped text = FindDumped(folder_ / "after.jsonl", "RefusalTxt");
    ASSERT_GT(note.rect.z, 0.f) << "the note shows";
    EXPECT_EQ(text.text, "宝石不足");
    const Shot before(folder_ / "before.png"), after(folder_ / "after.png");
    ASSERT_FALSE(after.rgb.empty());
    // The bubble is dark with light letters where the tile showed before.
    const auto dark = [](glm::ivec3 c) { return c.r < 50 && c.g < 50 && c.b < 80; };
    int darkAfter = 0, darkBefore = 0, letters = 0, samples = 0;
    for (float y = note.rect.y + 8.f; y < note.rect.y + note.rect.w - 8.f; y += 4.f)
        for (float x = note.rect.x + 8.f; x < note.rect.x + note.rect.z - 8.f; x += 4.f) {
            ++samples;
            darkAfter += dark(after.At({x, y}));
            darkBefore += dark(before.At({x, y}));
            const glm::ivec3 c = after.At({x, y});
            letters += c.r > 200 && c.g > 180 && c.b < 190;
        }
    EXPECT_GT(darkAfter, samples / 2);
    EXPECT_LT(darkBefore, samples / 4);
    EXPECT_GT(letters, 10) << "its message is drawn";
}

// The merge hint lies between the level plate and the cards, with the panel showing between it and the
// plate, and it is gone once a merge leaves a single card.
TEST_F(ScriptWindow, TheMergeHintClearsTheLevelPlateAndGoesWithTheLastPair) {
    Profile({{"MatchCount", "1"}, {"MergeTutorial", "1"}, {"PurchaseCount", "1"}, {"Formation", "1,1,0"}});
    const std::string script =
        "wait 2\nscreenshot hint.png\ndump-ui hint.jsonl\n"
        "drag-object MergeSlot0 MergeSlot1\nwait 1\ndump-ui merged.jsonl\nquit\n";
    ASSERT_EQ(Run(script), 0) << err_;
    const glm::vec4 plate = FindDumped(folder_ / "hint.jsonl", "LevelRibbon").rect;
    const glm::vec4 bubble = FindDumped(folder_ / "hint.jsonl", "Bubble", "TutorialMerge").rect;
    ASSERT_GT(plate.z, 0.f);
    ASSERT_GT(bubble.z, 0.f) << "two equal cards: the hint shows";
    const Shot shot(folder_ / "hint.png");
    ASSERT_FALSE(shot.rgb.empty());
    // Down the middle from inside the plate to inside the bubble: dark, then a light run, then dark.
    const auto dark = [](glm::ivec3 c) { return c.r < 60 && c.g < 70 && c.b < 110; };
    const float x = plate.x + plate.z * 0.5f;
    int light = 0, longest = 0;
    for (float y = plate.y + plate.w * 0.5f; y < bubble.y + bubble.w * 0.5f; y += 1.f) {
        light = dark(shot.At({x, y})) ? 0 : light + 1;
        longest = std::max(longest, light);
    }
    EXPECT_TRUE(dark(shot.At({x, plate.y + plate.w * 0.5f})));
    EXPECT_TRUE(dark(shot.At({bubble.x + 20.f, bubble.y + bubble.w * 0.5f})));
    EXPECT_GE(longest, 12) << "the panel shows between the plate and the hint";
    EXPECT_EQ(FindDumped(folder_ / "merged.jsonl", "Bubble", "TutorialMerge").rect.z, 0.f)
        << "one card left: no hint";
}

}  // namespace
