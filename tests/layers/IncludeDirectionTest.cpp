/*
 * Reads the #include lines of the sources under src/ as plain text and checks them against tables
 * of layers, tiers and library headers. FolderOf maps a path to its entry in kFolders, and that
 * entry's layer picks the row of kMayInclude that decides. BackIncludes and FolderListErrors
 * return their findings as text, so an empty list means the rules hold. The tests run both on the
 * real tree, then on small trees planted in the temporary folder to show that breaches are
 * reported. A layer named in kFolders needs a row in kMayInclude too, since the lookup throws
 * without one.
 */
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
// it. The lists are whole (not just the direct links), so a broken rule reads as one line here. Inside a
// layer the folders stand on tiers: a folder includes its own tier and those below. The rules read upward
// from the frame (the bus and the flags every rule raises or reads) through the meta-game's own records to
// the state that ties them together; the interface's kit and world views lie under the screens that use them,
// whose four folders still share one tier.
struct Folder {
    const char* layer;
    // Counts only within one layer; tiers of different layers are not compared. An equal or lower
    // tier may be included, so game/meta (1) may use game/frame (0) but not game/state (2).
    int tier;
};
// Keys are relative to src/, with forward slashes and no slash at the end, because FolderOf adds
// it. A subfolder of a listed folder falls under that entry; a source in any other new folder
// fails both tests of the real tree until the folder is listed here.
const std::map<std::string, Folder> kFolders = {
    {"engine/core", {"engine_core", 0}},
    {"engine/storage", {"engine_storage", 0}},
    {"engine/platform", {"engine_platform", 0}},
    {"engine/physics", {"engine_physics", 0}},
    {"engine/render", {"engine_render", 0}},
    {"engine/anim", {"engine_anim", 0}},
    {"engine/tween", {"engine_tween", 0}},
    {"engine/ui", {"engine_ui", 0}},
    {"engine/audio", {"engine_audio", 0}},
    {"game/frame", {"game_rules", 0}},
    {"game/meta", {"game_rules", 1}},
    {"game/state", {"game_rules", 2}},
    {"game/arena", {"game_arena", 0}},
    {"game/services", {"game_services", 0}},
    {"game/ui/kit", {"game_ui", 0}},
    {"game/ui/world", {"game_ui", 1}},
    {"game/ui/hud", {"game_ui", 2}},
    {"game/ui/board", {"game_ui", 2}},
    {"game/ui/popups", {"game_ui", 2}},
    {"game/ui/screens", {"game_ui", 2}},
    {"game/scene", {"game_scene", 0}},
    {"app", {"app", 0}},
};

// These sets must stay above kMayInclude: globals of one source file are built in the order they
// are defined, and that table copies them while it is being built.
const std::set<std::string> kEngineBelowRender = {"engine_core", "engine_platform"};
const std::set<std::string> kEngine = {"engine_core",    "engine_storage", "engine_platform",
                                       "engine_physics", "engine_render",  "engine_anim",
                                       "engine_tween",   "engine_ui",      "engine_audio"};
// The rules reach the engine only through its core, physics, storage, platform, tween and interface types.
const std::set<std::string> kRules = {"engine_core",    "engine_storage", "engine_platform",
                                      "engine_physics", "engine_tween",   "engine_ui"};

// Takes base by value, so the shared set it is called with stays unchanged and can seed several
// rows.
std::set<std::string> With(std::set<std::string> base, std::initializer_list<const char*> more) {
    for (const char* m : more) base.insert(m);
    return base;
}

// A row leaves out its own layer, because includes inside a layer are judged by tier instead. The
// row for engine_ui comes to five layers: the two of kEngineBelowRender plus render, anim and
// tween.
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

/// The listed folder that holds a path relative to src/ ("game/arena/Player.h"), or empty when none does.
std::string FolderOf(const std::string& path) {
    std::string best;
    // The slash added to the folder makes the match end at a whole path part, so "app" does not
    // claim "apple/X.h". The longest match wins, which would matter once one listed folder lies
    // inside another.
    for (const auto& [folder, info] : kFolders)
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    return best;
}

/// Every listed folder that `src` lacks, and every folder of sources that no listed folder holds.
std::vector<std::string> FolderListErrors(const fs::path& src) {
    std::vector<std::string> found;
    for (const auto& [folder, info] : kFolders)
        if (!fs::is_directory(src / folder)) found.push_back(folder + ": listed folder is missing");
    // A set, so a folder with many sources gives one line, and the lines come out sorted whatever
    // order the disk is walked in.
    std::set<std::string> unlisted;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        // Only folders that hold a source directly are named: game/ui may exist as a mere parent
        // of kit and hud without an entry of its own.
        if (FolderOf(relative).empty())
            unlisted.insert(fs::relative(entry.path().parent_path(), src).generic_string());
    }
    for (const std::string& folder : unlisted) found.push_back(folder + ": folder is not listed");
    return found;
}

/// Every include under `src` that goes against the layers, one line each: "file:line: what".
std::vector<std::string> BackIncludes(const fs::path& src) {
    // Group 1 is the opening quote or angle bracket, group 2 the path. The anchor at the line
    // start skips includes that are commented out with //, while spaces around the # are accepted.
    // Static, so the pattern is compiled once.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string relative = fs::relative(file, src).generic_string();
        const std::string from = FolderOf(relative);
        // Without a layer there is no row to check against, so the file gets one line of its own
        // and its includes are not read.
        if (from.empty()) {
            found.push_back(relative + ": folder belongs to no layer");
            continue;
        }
        // Held as a std::string so that the comparisons with to.layer below compare text, not the
        // addresses of two char pointers.
        const std::string layer = kFolders.at(from).layer;
        const std::set<std::string>& allowed = kMayInclude.at(layer);
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[2];
            const std::string where = relative + ":" + std::to_string(number) + ": ";
            if (m[1] == "\"") {
                // The target is judged by its spelling alone, as a path from src/, and need not
                // exist. A bare "Player.h" naming a neighbour in the same folder is therefore
                // reported as in no layer.
                const std::string folder = FolderOf(target);
                if (folder.empty()) {
                    found.push_back(where + target + " is in no layer");
                    continue;
                }
                const Folder& to = kFolders.at(folder);
                // The first branch handles other layers, the second the same layer. An allowed
                // include of another layer fails both conditions and adds nothing, whatever its
                // tier.
                if (to.layer != layer && !allowed.count(to.layer))
                    found.push_back(where + layer + " includes " + to.layer + " (" + target + ")");
                else if (to.layer == layer && to.tier > kFolders.at(from).tier)
                    found.push_back(where + from + " includes " + folder + " above it (" + target + ")");
                continue;
            }
            // Angle-bracket includes are matched by prefix: <SDL.h> in game/arena is reported
            // because game_arena is not among the owners of "SDL". A header that matches no
            // prefix, such as <vector>, passes from anywhere.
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

TEST_F(IncludeDirection, TheFolderListMatchesTheFoldersUnderSrc) {
    const std::vector<std::string> errors = FolderListErrors(fs::path(GRUMBO_SOURCE_DIR) / "src");
    EXPECT_TRUE(errors.empty()) << Lines(errors);
}

// Gives a test an empty place for a made-up src/ tree. SetUp only clears the path, which tests in
// one process share; the folder itself appears with the first Plant, so plant something before
// walking root_, as the directory iterator throws on a missing folder.
class PlantedTree : public FreshStart {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("grumbo-layers-" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void Plant(const std::string& file, const std::string& text) {
        // An ofstream does not create folders, so the parent has to exist first. The temporary
        // stream closes at the end of its statement, which puts the text on disk before a check
        // reads it.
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
    // The headers named here are not planted, since only the include text is read. Each file path
    // must be unique and must not turn up in another case's report line, because the check below
    // searches the whole report for it.
    const Case cases[] = {
        {"engine/core/A.h", "#include \"game/frame/Config.h\"", true},
        {"engine/core/B.h", "#include \"engine/render/Mesh.h\"", true},
        {"engine/render/C.cpp", "#include \"engine/ui/Canvas.h\"", true},
        {"engine/ui/D.cpp", "  #  include \"engine/render/Mesh.h\"", false},
        {"game/frame/E.cpp", "#include \"game/arena/Player.h\"", true},
        {"game/state/F.h", "#include \"game/meta/Award.h\"", false},
        {"game/meta/G.h", "#include \"engine/audio/AudioSource.h\"", true},
        {"game/frame/S.h", "#include \"game/state/BonusType.h\"", true},
        {"game/meta/T.cpp", "#include \"game/state/Gamification.h\"", true},
        {"game/meta/U.cpp", "#include \"game/frame/EventManager.h\"", false},
        {"game/arena/H.cpp", "#include \"game/ui/hud/FloatingJoystick.h\"", true},
        {"game/services/I.cpp", "#include \"game/ui/kit/ScreenKit.h\"", true},
        {"game/ui/hud/J.cpp", "#include \"game/services/AdController.h\"", false},
        {"game/ui/popups/K.cpp", "#include \"game/scene/Engine.h\"", true},
        {"game/ui/kit/V.cpp", "#include \"game/ui/screens/ScreensBuilder.h\"", true},
        {"game/ui/world/W.cpp", "#include \"game/ui/kit/ScreenKit.h\"", false},
        {"game/ui/screens/X.cpp", "#include \"game/ui/hud/MiniMap.h\"", false},
        {"game/ui/Y.cpp", "#include \"game/ui/kit/ScreenKit.h\"", true},
        {"game/scene/L.cpp", "#include \"game/ui/kit/ScreenKit.h\"", false},
        {"game/arena/M.cpp", "#include <SDL.h>", true},
        {"game/ui/board/N.cpp", "#include <btBulletDynamicsCommon.h>", true},
        {"engine/physics/O.cpp", "#include <btBulletDynamicsCommon.h>", false},
        {"game/arena/P.cpp", "#include \"gameplay/Q.h\"", true},
        {"tools/R.cpp", "#include \"engine/core/Log.h\"", true},
    };
    for (const Case& c : cases) Plant(c.file, std::string("#pragma once\n") + c.include + "\n");
    const std::string report = Lines(BackIncludes(root_));
    for (const Case& c : cases)
        EXPECT_EQ(report.find(c.file) != std::string::npos, c.reported) << c.file << "\n" << report;
    // The loop only shows that a file is mentioned; these two checks pin the whole wording, one
    // for a breach between layers and one for a breach between tiers.
    EXPECT_NE(report.find("game/frame/E.cpp:2: game_rules includes game_arena (game/arena/Player.h)"),
              std::string::npos)
        << report;
    EXPECT_NE(
        report.find("game/meta/T.cpp:2: game/meta includes game/state above it (game/state/Gamification.h)"),
        std::string::npos)
        << report;
}

TEST_F(PlantedTree, AMissingOrUnlistedFolderIsNamed) {
    // Leaves out just game/arena, so it is the one listed folder missing from the tree. The
    // expected order follows FolderListErrors: missing folders first, then unlisted ones.
    for (const auto& [folder, info] : kFolders)
        if (folder != "game/arena") Plant(folder + "/A.h", "#pragma once\n");
    Plant("game/gameplay/B.h", "#pragma once\n");
    EXPECT_EQ(FolderListErrors(root_), (std::vector<std::string>{"game/arena: listed folder is missing",
                                                                 "game/gameplay: folder is not listed"}));
}

}  // namespace
