#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "FreshStart.h"

namespace {

namespace fs = std::filesystem;

// Each folder under src/ belongs to one layer library; a layer may include itself and the layers listed for
// it. The lists are whole (not just the direct links), so a broken rule reads as one line here.
const std::map<std::string, std::string> kLayerOfFolder = {
    {"engine/core", "engine_core"},
    {"engine/storage", "engine_storage"},
    {"engine/platform", "engine_platform"},
    {"engine/physics", "engine_physics"},
    {"engine/render", "engine_render"},
    {"engine/anim", "engine_anim"},
    {"engine/tween", "engine_tween"},
    {"engine/ui", "engine_ui"},
    {"engine/audio", "engine_audio"},
    {"game/frame", "game_rules"},
    {"game/state", "game_rules"},
    {"game/meta", "game_rules"},
    {"game/arena", "game_arena"},
    {"game/services", "game_services"},
    {"game/ui", "game_ui"},
    {"game/scene", "game_scene"},
    {"app", "app"},
};

const std::set<std::string> kEngineBelowRender = {"engine_core", "engine_platform"};
const std::set<std::string> kEngine = {"engine_core",    "engine_storage", "engine_platform",
                                       "engine_physics", "engine_render",  "engine_anim",
                                       "engine_tween",   "engine_ui",      "engine_audio"};
// The rules reach the engine only through its core, physics, storage, platform, tween and interface types.
const std::set<std::string> kRules = {"engine_core",    "engine_storage", "engine_platform",
                                      "engine_physics", "engine_tween",   "engine_ui"};

std::set<std::string> With(std::set<std::string> base, std::initializer_list<const char*> more) {
    for (const char* m : more) base.insert(m);
    return base;
}

const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"engine_core", {}},
    {"engine_storage", {"engine_core"}},
    {"engine_platform", {"engine_core"}},
    {"engine_physics", {"engine_core"}},
    {"engine_render", kEngineBelowRender},
    {"engine_anim", With(kEngineBelowRender, {"engine_render"})},
    {"engine_tween", {"engine_core"}},
    {"engine_ui", With(kEngineBelowRender, {"engine_render", "engine_anim", "engine_tween"})},
    {"engine_audio", {"engine_core"}},
    {"game_rules", kRules},
    {"game_arena", With(kEngine, {"game_rules"})},
    {"game_services", With(kEngine, {"game_rules", "game_arena"})},
    {"game_ui", With(kEngine, {"game_rules", "game_arena", "game_services"})},
    {"game_scene", With(kEngine, {"game_rules", "game_arena", "game_services", "game_ui"})},
    {"app", With(kEngine, {"game_rules", "game_arena", "game_services", "game_ui", "game_scene"})},
};

// Outside libraries stay behind the engine folder that wraps them.
const std::vector<std::pair<std::string, std::set<std::string>>> kWrappedHeaders = {
    {"SDL", {"engine_platform", "engine_audio"}},
    {"GLES", {"engine_render"}},
    {"bt", {"engine_physics"}},
    {"LinearMath/", {"engine_physics"}},
    {"BulletCollision/", {"engine_physics"}},
    {"BulletDynamics/", {"engine_physics"}},
    {"sqlite3", {"engine_storage"}},
    {"tweeny", {"engine_tween"}},
    {"stb/", {"engine_render", "engine_ui"}},
};

/// The layer of a path relative to src/ ("game/arena/Player.h"), or empty when no layer holds its folder.
std::string LayerOf(const std::string& path) {
    for (const auto& [folder, layer] : kLayerOfFolder)
        if (path.rfind(folder + "/", 0) == 0) return layer;
    return {};
}

/// Every include under `src` that goes against the layers, one line each: "file:line: what".
std::vector<std::string> BackIncludes(const fs::path& src) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string relative = fs::relative(file, src).generic_string();
        const std::string layer = LayerOf(relative);
        if (layer.empty()) {
            found.push_back(relative + ": folder belongs to no layer");
            continue;
        }
        const std::set<std::string>& allowed = kMayInclude.at(layer);
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[2];
            const std::string where = relative + ":" + std::to_string(number) + ": ";
            if (m[1] == "\"") {
                const std::string to = LayerOf(target);
                if (to.empty())
                    found.push_back(where + target + " is in no layer");
                else if (to != layer && !allowed.count(to))
                    found.push_back(where + layer + " includes " + to + " (" + target + ")");
                continue;
            }
            for (const auto& [prefix, owners] : kWrappedHeaders)
                if (target.rfind(prefix, 0) == 0 && !owners.count(layer))
                    found.push_back(where + layer + " includes <" + target + ">");
        }
    }
    return found;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

using IncludeDirection = FreshStart;

TEST_F(IncludeDirection, EveryIncludeUnderSrcGoesDownward) {
    const std::vector<std::string> back = BackIncludes(fs::path(GRUMBO_SOURCE_DIR) / "src");
    EXPECT_TRUE(back.empty()) << Lines(back);
}

class PlantedTree : public FreshStart {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("grumbo-layers-" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void Plant(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << text;
    }
    fs::path root_;
};

TEST_F(PlantedTree, EachIncludeAgainstTheDirectionIsNamed) {
    struct Case {
        const char* file;
        const char* include;
        bool reported;
    };
    const Case cases[] = {
        {"engine/core/A.h", "#include \"game/frame/Config.h\"", true},
        {"engine/core/B.h", "#include \"engine/render/Mesh.h\"", true},
        {"engine/render/C.cpp", "#include \"engine/ui/Canvas.h\"", true},
        {"engine/ui/D.cpp", "  #  include \"engine/render/Mesh.h\"", false},
        {"game/frame/E.cpp", "#include \"game/arena/Player.h\"", true},
        {"game/state/F.h", "#include \"game/meta/Award.h\"", false},
        {"game/meta/G.h", "#include \"engine/audio/AudioSource.h\"", true},
        {"game/arena/H.cpp", "#include \"game/ui/FloatingJoystick.h\"", true},
        {"game/services/I.cpp", "#include \"game/ui/PopUp.h\"", true},
        {"game/ui/J.cpp", "#include \"game/services/AdController.h\"", false},
        {"game/ui/K.cpp", "#include \"game/scene/Engine.h\"", true},
        {"game/scene/L.cpp", "#include \"game/ui/PopUp.h\"", false},
        {"game/arena/M.cpp", "#include <SDL.h>", true},
        {"game/ui/N.cpp", "#include <btBulletDynamicsCommon.h>", true},
        {"engine/physics/O.cpp", "#include <btBulletDynamicsCommon.h>", false},
        {"game/arena/P.cpp", "#include \"gameplay/Q.h\"", true},
        {"tools/R.cpp", "#include \"engine/core/Log.h\"", true},
    };
    for (const Case& c : cases) Plant(c.file, std::string("#pragma once\n") + c.include + "\n");
    const std::string report = Lines(BackIncludes(root_));
    for (const Case& c : cases)
        EXPECT_EQ(report.find(c.file) != std::string::npos, c.reported) << c.file << "\n" << report;
    EXPECT_NE(report.find("game/frame/E.cpp:2: game_rules includes game_arena (game/arena/Player.h)"),
              std::string::npos)
        << report;
}

}  // namespace
