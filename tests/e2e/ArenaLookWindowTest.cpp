#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "game/ui/hud/HudStyle.h"
#include "game/ui/hud/MiniMap.h"
#include "game/ui/world/ModelLibrary.h"
#include "game/ui/world/PlayerMarker.h"

#include "FreshStart.h"
#include "Picture.h"
#include "ReadFile.h"
#include "TestFolder.h"
#include "TunedSettings.h"

namespace {

namespace fs = std::filesystem;
using e2e::Picture;
using e2e::ShadeOf;

struct UiRect {
    std::string name;
    glm::vec2 min{0.f}, size{0.f};
    bool Overlaps(const UiRect& o) const {
        return min.x < o.min.x + o.size.x && o.min.x < min.x + size.x && min.y < o.min.y + o.size.y &&
               o.min.y < min.y + size.y;
    }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

std::vector<UiRect> ReadDump(const fs::path& file) {
    std::vector<UiRect> rects;
    std::istringstream lines(e2e::ReadFile(file));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (!j.contains("rect")) continue;
        const auto& r = j["rect"];
        rects.push_back({j["name"].get<std::string>(),
                         {r[0].get<float>(), r[1].get<float>()},
                         {r[2].get<float>(), r[3].get<float>()}});
    }
    return rects;
}

/// One match in the real window, in a chosen environment: the script's screenshots and dumps land in the
/// test's folder.
class ArenaLook : public FreshStart {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        folder_ = e2e::FreshTestFolder("grumbo-look");
    }
    void TearDown() override { fs::remove_all(folder_); }

    /// The shell command that plays `script` in environment `environment` in its own data folder.
    std::string Command(const std::string& name, int environment, const std::string& script,
                        const std::string& extra = "", int startLevel = 1) {
        const fs::path data = folder_ / ("data-" + name);
        {
            // The first launch would store environment 0 as the selected one: choose ours before it.
            const auto store = engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(data.string()));
            std::string states;
            for (int i = 0; i < Tavrin::ModelLibrary::Instance().environmentCount(); ++i)
                states += std::string(i ? "," : "") + (i == environment ? "2" : "1");
            store->SetString("Environments", states);
            store->SetInt("PlayerStartLevel", startLevel);
        }
        const fs::path file = folder_ / (name + ".txt");
        std::ofstream(file) << script;
        return "SDL_AUDIODRIVER=dummy '" + std::string(GRUMBO_BINARY) +
               "' --ntp-host 127.0.0.1 --seed 4 --data-dir '" + data.string() + "' " + extra + " --script '" +
               file.string() + "' >'" + (folder_ / (name + ".log")).string() + "' 2>&1";
    }
    int Run(const std::string& command) {
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    fs::path At(const std::string& name) const { return folder_ / name; }
    std::string Log(const std::string& name) const { return e2e::ReadFile(folder_ / (name + ".log")); }

    /// Starts a match, runs the lines, and saves a screenshot and a dump under `name`.
    std::string MatchScript(const std::string& name, const std::string& lines) const {
        return "wait 1.5\ntap StartBattleBtn\nwait 5\n" + lines + "screenshot " + At(name + ".png").string() +
               "\ndump-ui " + At(name + ".json").string() + "\nquit\n";
    }

    fs::path folder_;
};

// The marker's colour shows around the user's character, at the foot of the screen's middle, and nowhere
// else; the user's level digit over the arena carries its dark outline.
TEST_F(ArenaLook, TheMarkerIsUnderTheUserAndTextOverTheArenaIsOutlined) {
    ASSERT_EQ(Run(Command("still", 0, MatchScript("still", ""))), 0) << Log("still");
    Picture pic;
    ASSERT_TRUE(pic.Load(At("still.png")));
    const glm::vec3 marker(Tavrin::PlayerMarker::kColor);
    int near = 0, elsewhere = 0;
    for (int y = 0; y < pic.h; y += 2)
        for (int x = 0; x < pic.w; x += 2) {
            if (glm::length(pic.At({x, y}) - marker) > 0.12f) continue;
            const glm::vec2 user = pic.Point(0.5f, 0.535f);
            (glm::distance(glm::vec2(x, y), user) < 0.1f * pic.w ? near : elsewhere)++;
        }
    EXPECT_GE(near, 40);
    EXPECT_EQ(elsewhere, 0);

    const std::vector<UiRect> ui = ReadDump(At("still.json"));
    const UiRect* level = nullptr;
    for (size_t i = 0; i < ui.size(); ++i)
        if (ui[i].name == "PlayerPowerBar")
            for (size_t j = i + 1; j < ui.size() && !level; ++j)
                if (ui[j].name == "LevelTxt") level = &ui[j];
    ASSERT_NE(level, nullptr);
    int glyph = 0, outline = 0;
    const glm::vec3 ring(Tavrin::kArenaTextOutline);
    for (float y = level->min.y; y < level->min.y + level->size.y; y += 1.f)
        for (float x = level->min.x; x < level->min.x + level->size.x; x += 1.f) {
            const glm::vec3 p = pic.At(pic.CanvasPoint({x, y}));
            if (p.r > 0.8f && p.g > 0.7f && p.b < 0.4f) ++glyph;
            if (glm::length(p - ring) < 0.15f) ++outline;
        }
    EXPECT_GE(glyph, 30);
    EXPECT_GE(outline, glyph / 3) << "glyph pixels " << glyph;
}

// Walking up to the ring's edge: every row of pixels that crosses from the ground into the water shows only
// the arena's own colours (ground, its patches, water, the ring, the sky's fog) and mixes of them; no band
// of another colour, no gap.
TEST_F(ArenaLook, TheArenaEdgeShowsOnlyGroundWaterAndRing) {
    ASSERT_EQ(Run(Command("edge", 0, MatchScript("edge", "joystick 0 1 2\n"))), 0) << Log("edge");
    Picture pic;
    ASSERT_TRUE(pic.Load(At("edge.png")));
    const Tavrin::EnvironmentLook& look = *Tavrin::ModelLibrary::Instance().Environment(0);
    std::vector<glm::vec3> palette{glm::vec3(look.ring), glm::vec3(look.background)};
    // The ground, the water and the patches are lit: some shade of their colour.
    std::vector<glm::vec4> lit{look.ground, look.overlay};
    lit.insert(lit.end(), look.patchColors.begin(), look.patchColors.end());
    for (const glm::vec4& c : lit)
        for (float k : {0.75f, 0.9f, 1.0f, 1.06f})
            palette.push_back(glm::min(glm::vec3(c) * k, glm::vec3(1.f)));
    const auto arenaColour = [&](glm::vec3 p) {
        for (size_t a = 0; a < palette.size(); ++a)
            for (size_t b = a; b < palette.size(); ++b) {
                const glm::vec3 d = palette[b] - palette[a];
                const float t = glm::dot(d, d) > 0.f
                                    ? glm::clamp(glm::dot(p - palette[a], d) / glm::dot(d, d), 0.f, 1.f)
                                    : 0.f;
                if (glm::length(p - (palette[a] + t * d)) < 0.06f) return true;
            }
        return false;
    };
    // Interface pictures are not the arena.
    std::vector<UiRect> hud;
    for (const UiRect& r : ReadDump(At("edge.json")))
        if (r.size.x * r.size.y < 1080.f * 1920.f * 0.5f) hud.push_back(r);

    int crossing = 0, clean = 0;
    for (float v = 0.02f; v < 0.5f; v += 0.01f) {
        int ground = 0, water = 0, foreign = 0, seen = 0;
        for (float u = 0.f; u < 1.f; u += 0.005f) {
            const glm::vec2 c(u * 1080.f, v * 1920.f);
            bool covered = false;
            for (const UiRect& r : hud) covered = covered || r.Contains(c);
            if (covered) continue;
            const glm::vec3 p = pic.At(pic.Point(u, v));
            ++seen;
            ground += ShadeOf(p, look.ground);
            water += ShadeOf(p, look.overlay);
            foreign += !arenaColour(p);
        }
        if (seen == 0 || ground < seen / 10 || water < seen / 10) continue;
        ++crossing;
        clean += foreign * 50 < seen;  // a creature or a rock may stand on a row, no more
    }
    EXPECT_GE(crossing, 3) << "the edge is in view";
    EXPECT_GE(clean * 5, crossing * 4) << clean << " of " << crossing << " rows";
}

// The minimap is round: at the ring's edge its safe-area ring shows inside the circle and is cut at the rim,
// a white line all round; the corners of its square show the arena.
TEST_F(ArenaLook, TheMinimapIsRoundWithACleanRim) {
    ASSERT_EQ(Run(Command("round", 0, MatchScript("round", "joystick 0 1 2\n"))), 0) << Log("round");
    Picture pic;
    ASSERT_TRUE(pic.Load(At("round.png")));
    const UiRect* mini = nullptr;
    const std::vector<UiRect> ui = ReadDump(At("round.json"));
    for (const UiRect& r : ui)
        if (r.name == "MiniMap") mini = &r;
    ASSERT_NE(mini, nullptr);
    const glm::vec2 centre = mini->min + mini->size * 0.5f;
    const float radius = mini->size.x * 0.5f;
    const glm::vec3 safeRing(1.f, 0.3f, 0.3f), rim(Tavrin::MiniMap::kRimColor);
    int rimWhite = 0, rimSeen = 0, ringInside = 0, ringOutside = 0;
    for (float y = mini->min.y; y < mini->min.y + mini->size.y; y += 2.f)
        for (float x = mini->min.x; x < mini->min.x + mini->size.x; x += 2.f) {
            const float d = glm::distance(glm::vec2(x, y), centre) / radius;
            const glm::vec3 p = pic.At(pic.CanvasPoint({x, y}));
            const bool red = glm::length(p - safeRing) < 0.15f;
            if (d < 0.85f) ringInside += red;
            if (d > 1.04f) ringOutside += red;
            if (d > 0.9f && d < 0.96f) {
                ++rimSeen;
                rimWhite += glm::length(p - rim) < 0.08f;
            }
        }
    EXPECT_GE(ringInside, 20) << "the safe-area ring is in view";
    EXPECT_EQ(ringOutside, 0) << "nothing of the map past the rim";
    EXPECT_GE(rimWhite * 100, rimSeen * 95) << rimWhite << " of " << rimSeen;
}

// Each environment is its own place: the most common colour of its arena differs from every other's.
TEST_F(ArenaLook, EveryEnvironmentHasItsOwnDominantColour) {
    const int count = Tavrin::ModelLibrary::Instance().environmentCount();
    ASSERT_GE(count, 2);
    std::string all;
    for (int i = 0; i < count; ++i) {
        const std::string name = "env" + std::to_string(i);
        all += "(" + Command(name, i, MatchScript(name, "")) + ") & ";
    }
    ASSERT_EQ(Run(all + "wait"), 0);
    std::vector<glm::vec3> dominant;
    for (int i = 0; i < count; ++i) {
        Picture pic;
        ASSERT_TRUE(pic.Load(At("env" + std::to_string(i) + ".png"))) << Log("env" + std::to_string(i));
        std::map<int, int> votes;
        for (float v = 0.2f; v < 1.f; v += 0.01f)
            for (float u = 0.f; u < 1.f; u += 0.01f) {
                const glm::ivec3 q(pic.At(pic.Point(u, v)) * 15.99f);
                ++votes[q.r << 8 | q.g << 4 | q.b];
            }
        const auto top = std::max_element(votes.begin(), votes.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        dominant.push_back(glm::vec3(top->first >> 8, (top->first >> 4) & 15, top->first & 15) / 15.f);
    }
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            EXPECT_GT(glm::length(dominant[a] - dominant[b]), 0.15f)
                << a << " and " << b << ": " << dominant[a].r << " " << dominant[a].g << " " << dominant[a].b;
}

// In a crowded match no rival's bar (its rectangle, nickname and level) overlaps the user's bar, the
// participant box or the minimap, at any of several moments.
TEST_F(ArenaLook, RivalBarsStayClearOfTheFixedHud) {
    // Looked at often: the newest league's rivals start a level above the user, so the crowd may take the
    // user before long, and only the moments before that count.
    constexpr int kMoments = 12;
    std::string lines;
    for (int i = 0; i < kMoments; ++i)
        lines += "joystick " + std::string(i % 2 ? "-0.7 0.4" : "0.6 -0.5") + " 0.5\ndump-ui " +
                 At("crowd" + std::to_string(i) + ".json").string() + "\n";
    // Settings that bring many rivals in close and at once.
    const fs::path settings = e2e::TunedSettings(At("settings"), [](nlohmann::json& s) {
        s["spawnStartTime"] = 0.5;
        s["spawnMinRadius"] = 1.0;
        s["minParticipantCount"] = 30;
        s["spawnRange"] = 9.0;
        s["fakeEnemyRate"] = 0.0;
        s["maxConcurrentEnemies"] = 20;
    });
    // The script plays on whether or not the user lives through the crowd.
    ASSERT_EQ(Run(Command("crowd", 0, MatchScript("crowd", lines),
                          "--settings-dir '" + settings.string() + "'", 8)),
              0)
        << Log("crowd");
    int bars = 0;
    for (int i = 0; i < kMoments; ++i) {
        const std::vector<UiRect> ui = ReadDump(At("crowd" + std::to_string(i) + ".json"));
        std::vector<UiRect> fixed;
        for (const UiRect& r : ui)
            if (r.name == "PlayerPowerBar" || r.name == "ParticipantCount" || r.name == "MiniMap")
                fixed.push_back(r);
        if (fixed.size() < 3) continue;  // the match is over: the user's bar is gone
        // A rival's bar is "PowerBar" and the parts listed after it.
        const std::vector<std::string> parts{"NicknameTxt", "Background", "Fill", "CollectionsTxt",
                                             "LevelTxt"};
        for (size_t k = 0; k < ui.size(); ++k) {
            if (ui[k].name != "PowerBar") continue;
            ++bars;
            std::vector<UiRect> drawn{ui[k]};
            for (size_t j = k + 1;
                 j < ui.size() && std::find(parts.begin(), parts.end(), ui[j].name) != parts.end(); ++j)
                drawn.push_back(ui[j]);
            for (const UiRect& d : drawn)
                for (const UiRect& f : fixed)
                    EXPECT_FALSE(d.Overlaps(f)) << d.name << " over " << f.name << " at " << i;
        }
    }
    EXPECT_GE(bars, 4) << "rivals in view";
}

}  // namespace
