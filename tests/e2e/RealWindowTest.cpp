#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "FreshStart.h"
#include "Picture.h"
#include "ReadFile.h"
#include "TestFolder.h"

namespace {

namespace fs = std::filesystem;

/// The game in a real X window that xdotool handles as a person's desktop would: resizing, clicking, taking
/// the keyboard focus away, hiding. The script marks its steps with files, each written after what goes with
/// it; the test acts between them.
class RealWindow : public FreshStart {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
        folder_ = e2e::FreshTestFolder("grumbo-xdo");
    }
    void TearDown() override {
        if (game_ > 0) {
            ::kill(game_, SIGKILL);
            ::waitpid(game_, nullptr, 0);
        }
        fs::remove_all(folder_);
    }

    fs::path At(const std::string& name) const { return folder_ / name; }
    /// Starts the game on the script; its output goes to "log".
    void Start(const std::string& script, const std::string& extra) {
        std::ofstream(At("script.txt")) << script;
        const std::string command = "SDL_AUDIODRIVER=dummy exec '" + std::string(GRUMBO_BINARY) +
                                    "' --ntp-host 127.0.0.1 --seed 4 --data-dir '" + At("data").string() +
                                    "' " + extra + " --script '" + At("script.txt").string() + "' >'" +
                                    At("log").string() + "' 2>&1";
        game_ = ::fork();
        if (game_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    /// Waits for the script to write a file; false when the game ended first or a minute went by.
    bool WaitFor(const std::string& name) {
        for (int i = 0; i < 1200; ++i) {
            if (fs::exists(At(name)) && fs::file_size(At(name)) > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));  // written whole
                return true;
            }
            if (::waitpid(game_, nullptr, WNOHANG) == game_) {
                game_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    int Finish() {
        int status = 0;
        ::waitpid(game_, &status, 0);
        game_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// Every line xdotool prints.
    static std::string XdoAll(const std::string& args) {
        std::string out;
        if (FILE* p = ::popen(("xdotool " + args + " 2>/dev/null").c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
            ::pclose(p);
        }
        return out;
    }
    /// The first line xdotool prints, without its trailing blanks.
    static std::string Xdo(const std::string& args) {
        std::string out = XdoAll(args);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out.substr(0, out.find('\n'));
    }
    nlohmann::json State(const std::string& name) const {
        return nlohmann::json::parse(e2e::ReadFile(At(name)), nullptr, false);
    }
    std::string Log() const { return e2e::ReadFile(At("log")); }

    fs::path folder_;
    pid_t game_ = -1;
};

/// A named object's rectangle in a dump-ui file, in canvas pixels: x, y, width, height (-1s when missing).
glm::vec4 RectOf(const std::string& dump, const std::string& name) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("name", "") == name && j.contains("rect")) {
            const auto& r = j["rect"];
            return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        }
    }
    return glm::vec4(-1.f);
}
glm::vec2 CentreOf(const std::string& dump, const std::string& name) {
    const glm::vec4 r = RectOf(dump, name);
    return r.x < 0.f ? glm::vec2(-1.f) : glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
}
glm::vec2 SizeOf(const std::string& dump, const std::string& name) {
    const glm::vec4 r = RectOf(dump, name);
    return {r.z, r.w};
}

// Made smaller and wider by the desktop, the window fills with the game: the 3D view widens, the interface
// grows to the window's shape (as tall as authored, wider) with nothing left black, and a click on the battle
// button where it now shows starts the match. Taking the keyboard focus away for longer than the kick-out's 5
// seconds does not end the match; hiding the window as long does, once it is shown again.
TEST_F(RealWindow, ResizedClickedUnfocusedAndHiddenTheGameFollows) {
    const auto mark = [this](const char* kind, const std::string& name) {
        return std::string(kind) + " " + At(name).string() + "\n";
    };
    Start("wait 2\n" + mark("dump-ui", "shown.json") + "wait 3\n" + mark("screenshot", "resized.png") +
              mark("dump-ui", "resized.json") + "wait 5\n" + mark("dump-state", "clicked.json") + "wait 7\n" +
              mark("dump-state", "unfocused.json") + "wait 2\n" + mark("dump-state", "focused.json") +
              "wait 7\n" + mark("dump-state", "hidden.json") + "wait 3\n" +
              mark("dump-state", "shownAgain.json") + "quit\n",
          "--time-scale 2");
    ASSERT_TRUE(WaitFor("shown.json")) << Log();
    const std::string window = Xdo("search --sync --pid " + std::to_string(game_));
    ASSERT_FALSE(window.empty()) << "the game's window";
    const glm::ivec2 size(540, 600);
    Xdo("windowsize --sync " + window + " " + std::to_string(size.x) + " " + std::to_string(size.y));

    ASSERT_TRUE(WaitFor("resized.json")) << Log();
    e2e::Picture pic;
    ASSERT_TRUE(pic.Load(At("resized.png")));
    EXPECT_EQ(glm::ivec2(pic.w, pic.h), size) << "the frame follows the window";
    const std::string dump = e2e::ReadFile(At("resized.json"));
    EXPECT_EQ(SizeOf(dump, "Canvas"), glm::vec2(1728.f, 1920.f)) << "the canvas grows to the window's shape";
    // The game reaches every edge: no black bars at the sides (the old 9:16 picture left 102 px each side).
    for (int y = 10; y < size.y; y += 50)
        for (const float x : {2.f, size.x * 0.1f, size.x * 0.5f, size.x * 0.9f, size.x - 3.f})
            EXPECT_GT(glm::length(pic.At({x, static_cast<float>(y)})), 0.02f) << "x " << x << ", row " << y;
    const glm::vec2 button = pic.CanvasPoint(CentreOf(dump, "StartBattleBtn"));
    ASSERT_GT(button.x, 0.f);
    const glm::vec3 green = pic.At(button);
    EXPECT_GT(green.g, green.r + 0.2f) << "the battle button is where the dump puts it";
    // Other tests' windows may stand over this one on the shared display: raised first, it takes the click.
    Xdo("windowraise " + window + " mousemove --window " + window + " " +
        std::to_string(static_cast<int>(button.x)) + " " + std::to_string(static_cast<int>(button.y)) +
        " click 1");

    ASSERT_TRUE(WaitFor("clicked.json")) << Log();
    EXPECT_TRUE(State("clicked.json").value("isMatchActive", false)) << "the click started the match";
    // The keyboard focus goes to the desktop's root window, as when another window is clicked.
    Xdo("windowfocus --sync " + window);
    Xdo("windowfocus " + Xdo("search --maxdepth 0 ''"));
    EXPECT_NE(Xdo("getwindowfocus"), window);
    ASSERT_TRUE(WaitFor("unfocused.json")) << Log();
    EXPECT_TRUE(State("unfocused.json").value("isMatchActive", false));
    Xdo("windowfocus --sync " + window);
    ASSERT_TRUE(WaitFor("focused.json")) << Log();
    EXPECT_TRUE(State("focused.json").value("isMatchActive", false))
        << "losing the keyboard focus kicks no one";

    Xdo("windowunmap --sync " + window);
    ASSERT_TRUE(WaitFor("hidden.json")) << Log();
    EXPECT_TRUE(State("hidden.json").value("isMatchActive", false)) << "the match waits for the return";
    Xdo("windowmap --sync " + window);
    ASSERT_TRUE(WaitFor("shownAgain.json")) << Log();
    const nlohmann::json back = State("shownAgain.json");
    EXPECT_FALSE(back.value("isMatchActive", true)) << "hidden for 7 s: out of the match";
    EXPECT_EQ(Finish(), 0) << Log();
}

// The keyboard reaches the game through the window as a player's does: Enter presses the Start pop-up's
// battle button, a held arrow key steers, F11 fills the screen and F11 again gives the window back.
TEST_F(RealWindow, EnterStartsArrowsSteerAndF11FillsTheScreen) {
    const auto mark = [this](const char* kind, const std::string& name) {
        return std::string(kind) + " " + At(name).string() + "\n";
    };
    Start("wait 2\n" + mark("screenshot", "window.png") + "wait 6\n" + mark("dump-state", "started.json") +
              "wait 1\n" + mark("dump-state", "steered.json") + "wait 3\n" + mark("screenshot", "full.png") +
              "wait 3\n" + mark("screenshot", "back.png") + "quit\n",
          "--time-scale 2");
    ASSERT_TRUE(WaitFor("window.png")) << Log();
    const std::string window = Xdo("search --sync --pid " + std::to_string(game_));
    ASSERT_FALSE(window.empty()) << "the game's window";
    Xdo("windowraise " + window + " windowfocus --sync " + window + " key Return");
    ASSERT_TRUE(WaitFor("started.json")) << Log();
    const nlohmann::json started = State("started.json");
    ASSERT_TRUE(started.value("isMatchActive", false)) << "Enter started the match";
    Xdo("windowfocus --sync " + window + " keydown Right");
    ASSERT_TRUE(WaitFor("steered.json")) << Log();
    Xdo("keyup Right");
    const nlohmann::json steered = State("steered.json");
    EXPECT_GT(steered["playerPos"][0].get<float>() - started["playerPos"][0].get<float>(), 1.f)
        << "the right arrow runs to the right";
    EXPECT_NEAR(steered["playerPos"][2].get<float>(), started["playerPos"][2].get<float>(), 0.5f);
    Xdo("windowfocus --sync " + window + " key F11");
    ASSERT_TRUE(WaitFor("full.png")) << Log();
    const std::string fullGeometry = XdoAll("getwindowgeometry " + window);
    Xdo("windowfocus --sync " + window + " key F11");
    ASSERT_TRUE(WaitFor("back.png")) << Log();
    e2e::Picture before, full, back;
    ASSERT_TRUE(before.Load(At("window.png")) && full.Load(At("full.png")) && back.Load(At("back.png")));
    std::istringstream screen(Xdo("getdisplaygeometry"));
    glm::ivec2 display{0};
    screen >> display.x >> display.y;
    EXPECT_EQ(glm::ivec2(full.w, full.h), display) << "full screen";
    EXPECT_NE(fullGeometry.find(std::to_string(display.x) + "x" + std::to_string(display.y)),
              std::string::npos)
        << "the window itself covers the display: " << fullGeometry;
    EXPECT_EQ(glm::ivec2(back.w, back.h), glm::ivec2(before.w, before.h)) << "the window as it was";
    EXPECT_EQ(Finish(), 0) << Log();
}

}  // namespace
