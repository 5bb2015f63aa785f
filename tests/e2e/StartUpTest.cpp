/*
 * Starts the built game through the shell and judges it from outside: by its exit status, its
 * captured output and the files it leaves behind. Tests compose a command line for Run, use Play
 * for a short headless game on the test's data folder, and read the stored keys back with Prefs.
 * Some first prepare that folder through the engine's own store, or with cut, linked or unwritable
 * files, and then start the game on it. The data folder carries state from one run to the next, so
 * the order of runs inside a test matters. Two tests start the game in the background with a shell
 * line of their own, because they must act while it runs. Status 0 means success, 1 a run stopped
 * with a message, 2 a refused command line.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <stb/stb_image.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "ReadFile.h"
#include "TestFolder.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/Texts.h"

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Result {
    // -1 marks a command that did not exit normally. No exit code equals it, so each comparison
    // with 0, 1 or 2 fails.
    int status = -1;
    std::string out;
    std::string err;
};

using e2e::ReadFile;

/// The real binary in a temporary folder of its own; the network time server is a closed local port, so no
/// run waits on the network.
class StartUp : public FreshStart {
  protected:
    void SetUp() override {
        folder_ = e2e::FreshTestFolder("grumbo-e2e");
        // The data folder is only named here, not created, so that tests can check whether a run
        // made it.
        dataDir_ = (folder_ / "data").string();
    }
    // This runs after a failed assertion too. A test that takes write permission from a folder
    // must therefore give it back before it asserts.
    void TearDown() override { fs::remove_all(folder_); }

    /// limits: shell commands run first (ulimit).
    Result Run(const std::string& args, const std::string& environment = "",
               const std::string& limits = "") const {
        // Each run overwrites the same two files, so a Result holds copies of their text that
        // outlive the next run.
        const fs::path out = folder_ / "stdout", err = folder_ / "stderr";
        // The order matters: limits comes first and is either a shell command ending in a
        // semicolon or a launcher such as timeout; environment follows as assignments or as a
        // command ending in env. The SDL settings come next, so env can take them as its own
        // arguments. args is pasted in as it is, so callers put paths in single quotes themselves.
        const std::string command =
            limits + environment + " SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy '" +
            GRUMBO_BINARY + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        // This blocks until the command ends. A test that needs the game alive cannot come through
        // here.
        const int raw = std::system(command.c_str());
        Result result;
        // std::system returns a wait status, not an exit code: on Linux an exit code of 2 arrives
        // as 512, and WEXITSTATUS brings back the 2.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = ReadFile(out);
        result.err = ReadFile(err);
        return result;
    }
    // Ten frames are enough for a first start to store its profile. extra goes after the fixed
    // flags, while limits goes before the whole command.
    Result Play(const std::string& extra = "", const std::string& limits = "") const {
        return Run("--headless --frames 10 --ntp-host 127.0.0.1 --data-dir '" + dataDir_ + "' " + extra, "",
                   limits);
    }

    // Reads the store through the game's own prefs command, in a process of its own, and cuts each
    // printed line at its first equals sign: "Medals=0,0,0" becomes the key Medals with the value
    // 0,0,0. A value may hold further equals signs.
    std::map<std::string, std::string> Prefs() const {
        const Result r = Run("prefs --data-dir '" + dataDir_ + "'");
        // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
        // After a failure the callers still get whatever was printed.
        EXPECT_EQ(r.status, 0) << r.err;
        std::map<std::string, std::string> prefs;
        std::istringstream lines(r.out);
        std::string line, previous;
        while (std::getline(lines, line)) {
            // A line without an equals sign is reported but does not throw: npos + 1 wraps to 0,
            // so the whole line becomes both key and value.
            const size_t eq = line.find('=');
            EXPECT_NE(eq, std::string::npos) << line;
            const std::string key = line.substr(0, eq);
            // Strictly ascending order also rules out a key printed twice, and since previous
            // starts empty, an empty first key fails as well.
            EXPECT_LT(previous, key) << "keys are printed sorted";
            previous = key;
            prefs[key] = line.substr(eq + 1);
        }
        return prefs;
    }

    fs::path folder_;
    std::string dataDir_;
};

TEST_F(StartUp, AFirstRunStoresTheFreshProfile) {
    // With no data folder yet, prefs has to exit with 0 and print nothing. This look must come
    // before the first Play, which creates the folder.
    EXPECT_TRUE(Prefs().empty());
    EXPECT_FALSE(fs::exists(dataDir_)) << "looking creates no profile";
    const Result r = Play();
    ASSERT_EQ(r.status, 0) << r.err;
    auto prefs = Prefs();
    const std::map<std::string, std::string> expected = {
        {"MatchCount", "0"}, {"PlayerStartLevel", "1"}, {"Gold", "0"},
        {"Medals", "0,0,0"}, {"Formation", "1,0,0"},    {"InitialVersion", "1.1.0"},
        {"SoundOn", "1"},    {"HapticFeedback", "1"},   {"MergeTutorial", "0"},
    };
    // operator[] gives an empty text for a missing key, and no expected value is empty, so an
    // absent key fails here like a wrong one.
    for (const auto& [key, value] : expected) EXPECT_EQ(prefs[key], value) << key;
    // These two depend on the clock of the run, so only their presence is checked.
    EXPECT_TRUE(prefs.count("InstallTime") && prefs.count("InstallDay"));
    EXPECT_NE(
        ReadFile(fs::path(dataDir_) / "analytics.jsonl").find(R"("kind":"design","name":"GameLaunch:1.1.0")"),
        std::string::npos);

    // A second run keeps what the first stored.
    ASSERT_EQ(Play().status, 0);
    auto again = Prefs();
    EXPECT_EQ(again["InstallTime"], prefs["InstallTime"]);
    EXPECT_EQ(again["InitialVersion"], "1.1.0");
}

TEST_F(StartUp, TheAnalyticsCommandCountsTheEventsOfTwoRunsAndListsTheNewest) {
    ASSERT_EQ(Play().status, 0);
    ASSERT_EQ(Play().status, 0);
    // A line cut short by a kill is skipped, not fatal.
    std::ofstream(fs::path(dataDir_) / "analytics.jsonl", std::ios::app) << "{\"kind\":\"des";
    // Both runs append to one log, which is why the launch is counted twice below. Counts and list
    // go to standard output and the notice about the cut line to standard error, while the status
    // stays 0.
    const Result r = Run("analytics --last 1 --data-dir '" + dataDir_ + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  2 GameLaunch:1.1.0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("last 1 events:\n  {"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("not an analytics event, skipped"), std::string::npos) << r.err;
    EXPECT_EQ(Run("analytics --last -1 --data-dir '" + dataDir_ + "'").status, 2);
}

TEST_F(StartUp, TheAnalyticsFileHoldsTheEventsOfAScriptedMatchInOrder) {
    // Running straight out of the ring ends the match in a few seconds.
    const fs::path script = folder_ / "match.txt";
    std::ofstream(script) << "wait 1\ntap StartBattleBtn\nwait 7\njoystick 1 0 120\nwait 5\nquit\n";
    // There is no --frames here: the script's quit ends the run.
    const Result r = Run("--headless --ntp-host 127.0.0.1 --seed 3 --data-dir '" + dataDir_ + "' --script '" +
                         script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> events;
    std::istringstream lines(ReadFile(fs::path(dataDir_) / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        // An event is listed by its name if it has one, otherwise by its kind. Both search texts
        // are 8 characters long, hence the + 8 to reach the value, which runs to the next quote:
        // "name":"GameLaunch:1.1.0" yields GameLaunch:1.1.0.
        const size_t name = line.find(R"("name":")");
        const size_t kind = line.find(R"("kind":")");
        events.push_back(name != std::string::npos
                             ? line.substr(name + 8, line.find('"', name + 8) - name - 8)
                             : line.substr(kind + 8, line.find('"', kind + 8) - kind - 8));
    }
    const std::vector<std::string> expected = {"GameLaunch:1.1.0",
                                               "UIActions:OpenPopUp:Start",
                                               "UIActions:StartBattleBtn:Start",
                                               "gameplayStarted",
                                               "levelStarted",
                                               "MatchActions:Start:Match-001",
                                               "MatchActions:UpgradeCount:Count",
                                               "levelCompleted",
                                               "MatchActions:EliminatedByBattleRoyale",
                                               "MatchActions:Complete:Match-001"};
    // This must be fatal: with fewer events, begin() + expected.size() below would point past the
    // end. Only the first ten events are compared, so the log may hold more after them.
    ASSERT_GE(events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + expected.size()), expected);
}

TEST_F(StartUp, ASilentTimeServerDoesNotHoldUpTheStart) {
    // A port that takes the question and never answers.
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    // The port stays 0, so bind picks a free one and getsockname tells which. Parallel tests thus
    // cannot clash over a fixed number.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    // The question's time-out is a second: a start that waited for it could never take less. The fastest of
    // three runs keeps a machine busy with other tests from making a prompt start look slow.
    double seconds = 1e9;
    // The runs share one data folder: the first is a first launch, the other two find its profile.
    // seconds starts far above any real duration, so the first run replaces it.
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const Result r = Run("--headless --frames 1 --ntp-host " + server + " --data-dir '" + dataDir_ + "'");
        seconds = std::min(seconds,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ASSERT_EQ(r.status, 0) << r.err;
    }
    close(silent);
    // The bound lies just under the one-second time-out, so a start that waited for the answer
    // cannot pass.
    EXPECT_LT(seconds, 0.9);
    EXPECT_TRUE(Prefs().count("InstallTime")) << "the first run dates itself by the device clock";
}

TEST_F(StartUp, WithASilentTimeServerTheCalendarTellsOfNoConnection) {
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    // A player who has played: the board and its menu are up at launch.
    ASSERT_EQ(Run("--headless --frames 1 --data-dir '" + dataDir_ + "'").status, 0);
    {
        // The block ends the store's life before the game opens the same file.
        auto store = engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(dataDir_));
        store->SetInt("MatchCount", 1);
    }
    const fs::path script = folder_ / "calendar.txt";
    // Headless frames outrun the question's real second: the script waits long enough in game time for it to
    // have failed, and the calendar stays covered by its message, with no day built.
    Tavrin::Texts::Use("en");
    // The text is looked up in this process with the same language that the game gets by --lang,
    // so the test keeps no copy of the wording. Only its first line goes into the script, because
    // a script command ends with its line; a text without a line break is taken whole.
    const std::string alert = Tavrin::Texts::Get("alert.noNetwork");
    // The script's prefs step prints the stored values to standard output, where the check for
    // DailyRewards=2 looks for them.
    std::ofstream(script) << "wait 1\ntap DailyRewardControllerBtn\nwait 300\n"
                          << "expect-text NoNetworkTxt " << alert.substr(0, alert.find('\n'))
                          << "\nprefs\nquit\n";
    const Result r = Run("--headless --lang en --ntp-host " + server + " --data-dir '" + dataDir_ +
                         "' --script '" + script.string() + "'");
    close(silent);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("DailyRewards=2"), std::string::npos) << "nothing was claimed";
}

TEST_F(StartUp, TheHeadlessBotWritesItsReportPage) {
    const fs::path page = folder_ / "report.html";
    // No data folder is given, so the bot works in a temporary one. What happens when there is
    // none is tested in FileSystemErrorsGiveOneLine.
    const Result r =
        Run("--headless --autoplay --stats --matches 2 --seed 2 --report '" + page.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("balance: podium "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nscreens: card chest "), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << "the screens find every picture they ask for\n"
                                                        << r.err;
    EXPECT_NE(ReadFile(page).find("<svg"), std::string::npos);
}

TEST_F(StartUp, WrongFlagsPrintTheUsageAndExitWithTwo) {
    // Counts share one range whatever their type; an empty value is never taken for "the default".
    const std::string cases[] = {
        "--bogus",
        "--frames",
        "--frames abc",
        "--frames -3",
        "--time-scale 0",
        "--time-scale 1000",
        "--seed x",
        "prefs --frames 2",
        "extra-word",
        "--headless=maybe",
        "--frames ''",
        "--frames 99999999999999999999",
        "--matches 0",
        "--matches 99999999999",
        "--headless --frames 1 --data-dir ''",
        "prefs --data-dir ''",
        "--headless --report r.html",
        "--ads sometimes",
        "--matches-per-day -1",
        "--ntp-host 127.0.0.1:9:9",
    };
    for (const std::string& args : cases) {
        // Cases that name no data folder get the test's own, so that the last check can tell
        // whether anything was created in it. A case with an empty --data-dir must keep it, or the
        // empty value would no longer be what is tested.
        const bool namesData = args.find("--data-dir") != std::string::npos;
        // The folder is appended, so a bare "--frames" is followed by --data-dir rather than by
        // the end of the line, and has to be refused all the same.
        const Result r = Run(args + (namesData ? "" : " --data-dir '" + dataDir_ + "'"));
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args;
        // The shell turns the two quotes into an empty argument. Those cases must be told that the
        // value is empty, not merely shown the usage.
        if (args.find("''") != std::string::npos) {
            EXPECT_NE(r.err.find("must not be empty"), std::string::npos) << args << ": " << r.err;
        }
        EXPECT_TRUE(r.out.empty()) << args;
    }
    EXPECT_FALSE(fs::exists(dataDir_)) << "nothing runs on a wrong command line";
}

TEST_F(StartUp, ABrokenSettingsFileStopsWithOneMessageNamingFileAndField) {
    const fs::path settings = folder_ / "settings";
    // The test breaks a copy, since the source folder is shared by all tests.
    fs::copy(fs::path(GRUMBO_SOURCE_DIR) / "assets" / "settings", settings);
    const fs::path file = settings / "gamification.json";
    std::string text = ReadFile(file);
    const size_t at = text.find("\"minRadius\"");
    ASSERT_NE(at, std::string::npos);
    // The new name still contains the old one, so the search for minRadius below holds whether the
    // message names the missing field or the unknown one.
    text.replace(at, std::string("\"minRadius\"").size(), "\"minRadiusTypo\"");
    std::ofstream(file) << text;

    const Result r = Play("--settings-dir '" + settings.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("gamification.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("minRadius"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The settings have to be read before the store is opened, otherwise a broken file would leave
    // a half-made profile behind.
    EXPECT_FALSE(fs::exists(fs::path(dataDir_) / "prefs.sqlite")) << "the profile is not touched";

    fs::remove(settings / "game_settings_2.json");
    const Result missing = Play("--settings-dir '" + settings.string() + "'");
    EXPECT_EQ(missing.status, 1);
}

// The models and arenas are checked as strictly as the settings, in the window as headless: a broken copy
// stops the start with one line naming the file and the field, before any profile is made.
TEST_F(StartUp, ABrokenModelOrArenaFileStopsWithOneLineNamingFileAndField) {
    struct Case {
        const char* file;  // under the assets folder
        // A JSON pointer, where list positions are plain path steps: /props/0/colors is the field
        // that the message writes as props[0].colors.
        const char* pointer;
        const char* value;  // JSON; nullptr removes the field
        // The message after "grumbo: ", without its line end. It is compared in full, so any other
        // output on standard error fails the case.
        const char* line;
        // Also run the case without --headless.
        bool window;
    };
    const Case cases[] = {
        {"environments/01_meadow.json", "/props/0/colors", "[]",
         "01_meadow.json: props[0].colors: expected at least 1 entries, found 0", true},
        {"environments/01_meadow.json", "/obstacleTint", "null",
         "01_meadow.json: obstacleTint: expected a text", true},
        {"environments/02_desert.json", "/ground", nullptr, "02_desert.json: ground: missing", false},
        {"environments/03_snow.json", "/patches/count", "\"50\"",
         "03_snow.json: patches.count: expected an integer", false},
        {"environments/04_volcano.json", "/props/1/kind", "\"palm\"",
         "04_volcano.json: props[1].kind: expected one of tree, pine, rock, cactus, crystal, mushroom, "
         "lollipop",
         false},
        {"environments/05_candy.json", "/obstacle", "\"Boulder\"",
         "05_candy.json: obstacle: names no object model", false},
        {"models/levels.json", "/levels/3/eyes", "null", "levels.json: levels[3].eyes: expected an integer",
         false},
        {"models/levels.json", "/levels", "[]", "levels.json: levels: expected at least 1 entries, found 0",
         false},
        {"models/objects.json", "/objects/Chicken/primitives/0/size", "[1, 2]",
         "objects.json: objects.Chicken.primitives[0].size: expected 3 entries, found 2", true},
        {"models/objects.json", "/objects/Shield/primitives/0/color", "\"#12345\"",
         "objects.json: objects.Shield.primitives[0].color: expected a colour #RRGGBB", false},
    };
    const fs::path source = fs::path(GRUMBO_SOURCE_DIR) / "assets";
    const fs::path assets = folder_ / "assets";
    fs::copy(source, assets, fs::copy_options::recursive);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.pointer);
        // Parsed from the source and not from the copy, so each case starts from a whole file and
        // holds exactly one mistake.
        nlohmann::json broken = nlohmann::json::parse(ReadFile(source / c.file));
        const nlohmann::json::json_pointer pointer(c.pointer);
        // The text "null" stores a JSON null, while a null pointer takes the field away. For
        // /ground the parent is the root object and back() is "ground", so that key is erased from
        // the root.
        if (c.value)
            broken[pointer] = nlohmann::json::parse(c.value);
        else
            broken[pointer.parent_pointer()].erase(pointer.back());
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the game reads it.
        std::ofstream(assets / c.file) << broken.dump(1);
        for (const bool window : {false, true}) {
            if (window && !c.window) continue;
            const std::string run = "--frames 10 --ntp-host 127.0.0.1 --data-dir '" + dataDir_ +
                                    "' --assets-dir '" + assets.string() + "'";
            const Result r = Run(window ? run : "--headless " + run);
            EXPECT_EQ(r.status, 1) << (window ? "window" : "headless");
            EXPECT_EQ(r.err, std::string("grumbo: ") + c.line + "\n") << (window ? "window" : "headless");
        }
        // Puts the whole file back, so the next case fails for its own reason only and the last
        // run finds a working set. Without overwrite_existing, copy_file would throw on the file
        // already there.
        fs::copy_file(source / c.file, assets / c.file, fs::copy_options::overwrite_existing);
    }
    // Must stand before the last Play, which does create the profile.
    EXPECT_FALSE(fs::exists(dataDir_)) << "the profile is not touched";
    EXPECT_EQ(Play("--assets-dir '" + assets.string() + "'").status, 0) << "the mended copy plays";
}

TEST_F(StartUp, AStoreTheDiskRefusesStopsWithOneLineNamingIt) {
    // A file-size limit fails writes as a full disk does, for root too: the game ignores SIGXFSZ, so that the
    // write fails and the store says so. 8 KB: the first writes at start-up fail; 200 KB: the writes of the
    // bot's first match.
    for (const char* kilobytes : {"8", "200"}) {
        SCOPED_TRACE(kilobytes);
        // Each limit starts without a profile. The folder of the second round is left in place for
        // the check after the loop.
        fs::remove_all(dataDir_);
        const Result r =
            Run("--headless --autoplay --matches 3 --time-scale 100 --ntp-host 127.0.0.1 --data-dir '" +
                    dataDir_ + "'",
                "", std::string("ulimit -f ") + kilobytes + ";");
        EXPECT_EQ(r.status, 1) << r.err;
        const std::string line = "grumbo: store " + dataDir_ + "/prefs.sqlite: cannot";
        ASSERT_NE(r.err.find(line), std::string::npos) << r.err;
        // The first line break after the message has to be the last character of the output, so
        // nothing may follow it.
        EXPECT_EQ(r.err.find('\n', r.err.find(line)), r.err.size() - 1) << "the line ends the run: " << r.err;
        EXPECT_EQ(r.out.find("match 1:"), std::string::npos) << r.out;
    }
    // This is the profile of the 200 round: its first match was already counted when a later write
    // failed, though "match 1:" was never printed.
    EXPECT_EQ(Prefs()["MatchCount"], "1") << "what was stored before the failure stays";
}

TEST_F(StartUp, TheWindowShowsWhyTheGameStoppedWhenTheStoreRefusesAWrite) {
    const fs::path shot = folder_ / "alert.png";
    // 96 blocks of 512 bytes, 48 KB: room for the start, the log's index and the screenshot, not for the
    // first match's writes (the log is emptied after each match and whenever the store is idle).
    const Result r =
        Run("--autoplay --matches 50 --time-scale 50 --frames 5000 --ntp-host 127.0.0.1 --data-dir '" +
                dataDir_ + "' --screenshot '" + shot.string() + "'",
            "ASAN_OPTIONS=detect_leaks=0", "ulimit -f 96;");
    // Both the status and the message are needed for a skip, so another failure with status 1
    // still counts as one.
    if (r.status == 1 && r.err.find("cannot open the window") != std::string::npos)
        GTEST_SKIP() << "no display here: " << r.err;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("grumbo: store " + dataDir_ + "/prefs.sqlite: cannot "), std::string::npos) << r.err;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for three channels, so a pixel is three bytes, red, green and blue,
    // whatever the file holds. channels receives the file's own count and is not used.
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "the last frame is the alert: " << r.err;
    int title = 0;  // the red title over the dark panel
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + 3 * i;
        // A pixel of 230, 80, 70 counts. White fails on green and the dark panel on red. More than
        // 500 hits are asked for, so a few stray pixels do not pass for a title.
        if (p[0] > 200 && p[1] > 60 && p[1] < 120 && p[2] < 110) ++title;
    }
    stbi_image_free(pixels);
    EXPECT_GT(title, 500);
}

TEST_F(StartUp, FileSystemErrorsGiveOneLine) {
    fs::create_directories(dataDir_);
    // A relative target is looked up from the link's own folder, so the link names itself and
    // opening it fails.
    fs::create_symlink("prefs.sqlite", fs::path(dataDir_) / "prefs.sqlite");  // a loop
    for (const std::string& args :
         {std::string("prefs --data-dir '") + dataDir_ + "'",
          "--headless --frames 10 --ntp-host 127.0.0.1 --data-dir '" + dataDir_ + "'"}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 1) << args << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << r.err;
        EXPECT_NE(r.err.find("prefs.sqlite"), std::string::npos) << args << r.err;
    }
    // A data folder that is a file is named as such, whatever looks into it.
    for (const char* command : {"prefs", "analytics", "--headless --frames 1 --ntp-host 127.0.0.1"}) {
        const Result r = Run(std::string(command) + " --data-dir /dev/null");
        EXPECT_EQ(r.status, 1) << command << r.err;
        EXPECT_EQ(r.err, "grumbo: /dev/null is not a folder\n") << command;
    }
    // Without --data-dir the bot needs a temporary folder, and TMPDIR sends it to one that does
    // not exist.
    const Result tmp =
        Run("--headless --autoplay --ntp-host 127.0.0.1", "TMPDIR='" + (folder_ / "missing").string() + "'");
    EXPECT_EQ(tmp.status, 1) << tmp.err;
    EXPECT_NE(tmp.err.find("grumbo: no temporary folder"), std::string::npos) << tmp.err;
}

TEST_F(StartUp, SpecialFilesInTheDataFolderNeitherHoldUpNorStopTheGame) {
    // timeout starts a program and knows no shell assignments, so env stands at the end to take
    // the SDL settings that Run puts next.
    const std::string bounded = "timeout 60 env";  // a hang fails the test with 124 instead of blocking it
    ASSERT_EQ(Play().status, 0);
    const auto profile = Prefs();
    const fs::path data = dataDir_;
    for (const char* name : {"notifications.json", "remote-config.json"}) {
        for (const bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(name) + (fifo ? " as a FIFO" : " as a folder"));
            // Opening a FIFO for reading normally blocks until a writer comes, which is the hang
            // this test is after. The comma and the 0 only give both arms of the conditional the
            // type int.
            fifo ? mkfifo((data / name).c_str(), 0644) : (fs::create_directory(data / name), 0);
            const Result r = Play("", bounded);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.err.find((data / name).string() + " (it is "), std::string::npos) << r.err;
            // remove_all takes away the folder and the FIFO alike, so the next round can use the
            // name again.
            fs::remove_all(data / name);
        }
    }
    EXPECT_EQ(Prefs(), profile) << "the profile is kept";

    // Written files are never reached through a link: not the log, not the lock.
    fs::remove(data / "analytics.jsonl");
    // The link's target does not exist. A game that followed the link when opening its log would
    // create it, which the check on elsewhere.jsonl would show.
    fs::create_symlink(folder_ / "elsewhere.jsonl", data / "analytics.jsonl");
    Result r = Play("", bounded);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("analytics.jsonl (it is a symbolic link); logging only"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(folder_ / "elsewhere.jsonl"));
    fs::remove(data / "analytics.jsonl");
    // Reading /dev/zero never comes to an end, so the command has to look at the kind of file
    // before it reads.
    fs::create_symlink("/dev/zero", data / "analytics.jsonl");
    r = Run("analytics --data-dir '" + dataDir_ + "'", "", bounded);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err,
              "grumbo: cannot read " + (data / "analytics.jsonl").string() + ": it is not a regular file\n");
    fs::remove(data / ".lock");
    fs::create_symlink(folder_ / "elsewhere.lock", data / ".lock");
    // Unlike the log, the lock is not optional: the game goes on without a log file, but stops
    // when it cannot open its lock.
    r = Play("", bounded);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err,
              "grumbo: cannot open the lock " + (data / ".lock").string() + ": it is a symbolic link\n");
    EXPECT_FALSE(fs::exists(folder_ / "elsewhere.lock"));
}

TEST_F(StartUp, AReadOnlyFolderShowsItsProfileAndAReadOnlyStoreSaysWhy) {
    // Another user where the tests run as root, for whom no permission holds.
    const std::string other =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups env" : "";
    // A build inside root's own home cannot be run by that other user at all.
    if (!other.empty() && std::system((other + " test -x '" + std::string(GRUMBO_BINARY) + "'").c_str()) != 0)
        GTEST_SKIP() << "the other user cannot run " << GRUMBO_BINARY;
    const fs::path data = dataDir_, file = data / "prefs.sqlite";
    ASSERT_EQ(Play().status, 0);
    // What a killed game leaves: the newest sets in the log, without the log's index.
    const fs::path killed = folder_ / "killed";
    {
        auto store = engine::KeyValueStore::Open(file);
        store->SetInt("MatchCount", 7);
        fs::create_directory(killed);
        // The copy is made while the store is open, because closing SQLite's last connection
        // normally moves the -wal log into the main file and deletes it. The -shm index is left
        // out. The data folder itself gets the 7 when the store closes, so both folders must show
        // it.
        for (const char* suffix : {"", "-wal"})
            fs::copy_file(file.string() + suffix, (killed / "prefs.sqlite").string() + suffix);
    }
    for (const fs::path& folder : {data, killed}) {
        SCOPED_TRACE(folder);
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
        const Result r = Run("prefs --data-dir '" + folder.string() + "'", "", other);
        // Write permission returns before any check, so the folder can be deleted afterwards.
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(r.status, 0) << r.err;
        // The leading line break ties the match to a whole key. It can be asked for because keys
        // are printed sorted and others, such as Gold, come before MatchCount.
        EXPECT_NE(r.out.find("\nMatchCount=7\n"), std::string::npos) << r.out;
    }
    // A store the player may not write stops the game with the system's reason, not SQLite's "not an error".
    fs::remove(data / ".lock");
    // With the old lock gone and the folder open to everyone, the other user can make a lock of
    // its own and gets as far as the store, whose file is now read-only.
    fs::permissions(data, fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Result r = Play("", other);
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string line =
        "grumbo: store " + file.string() + ": cannot write the file: Permission denied\n";
    // Keeps the subtraction below from wrapping when the output is shorter than the line. Only the
    // end is compared, so earlier messages are allowed.
    ASSERT_GE(r.err.size(), line.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - line.size()), line) << r.err;
}

TEST_F(StartUp, AStoredRecordThatDoesNotParseIsKeptAsideAndNamedByPrefs) {
    ASSERT_EQ(Play().status, 0);
    // The store is a temporary that closes with this statement, before the game starts.
    engine::KeyValueStore::Open(fs::path(dataDir_) / "prefs.sqlite")->SetString("AchivementData", "{broken");
    const Result r = Play();
    ASSERT_EQ(r.status, 0) << r.err;
    const Result looked = Run("prefs --data-dir '" + dataDir_ + "'");
    EXPECT_EQ(looked.status, 0) << looked.err;
    const std::string prefix = "grumbo: a stored AchivementData that did not parse was kept aside as ";
    const size_t at = looked.err.find(prefix);
    ASSERT_NE(at, std::string::npos) << looked.err;
    // The path runs from the end of the prefix to the end of that line.
    const std::string kept =
        looked.err.substr(at + prefix.size(), looked.err.find('\n', at) - at - prefix.size());
    // rfind with position 0 tests only the start of the text, so this asks whether the path begins
    // with the given prefix.
    EXPECT_EQ(kept.rfind(dataDir_ + "/prefs.sqlite.AchivementData.damaged-", 0), 0u) << kept;
    EXPECT_EQ(ReadFile(kept), "{broken");
    EXPECT_NE(r.err.find("kept it as " + kept), std::string::npos) << r.err;
}

TEST_F(StartUp, ADamagedStoreIsKeptAsideAndThePlayedProfileGoesOn) {
    ASSERT_EQ(
        Run("--headless --autoplay --matches 3 --seed 3 --time-scale 100 --ntp-host 127.0.0.1 --data-dir '" +
            dataDir_ + "'")
            .status,
        0);
    const auto played = Prefs();
    const fs::path file = fs::path(dataDir_) / "prefs.sqlite";
    // Makes sure the next line cuts the file: resize_file would lengthen a smaller one with zeros.
    ASSERT_GT(fs::file_size(file), 9000u);
    fs::resize_file(file, 9000);
    // Taken before any run touches the cut file, to compare with the copy the game sets aside.
    const std::string damaged = ReadFile(file);

    // A mere look reports the damage with status 1 but still prints the values. It also comes
    // before the game's start, which replaces the store.
    const Result looked = Run("prefs --data-dir '" + dataDir_ + "'");
    EXPECT_EQ(looked.status, 1);
    EXPECT_NE(looked.err.find("is damaged"), std::string::npos) << looked.err;
    EXPECT_NE(looked.out.find("MatchCount=3\n"), std::string::npos) << looked.out;

    const Result r = Play();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("was damaged"), std::string::npos) << r.err;
    // Collects the main file that was set aside and leaves out its -wal and -shm companions, so
    // exactly one must remain.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dataDir_))
        if (entry.path().filename().string().find("prefs.sqlite.damaged-") == 0 &&
            entry.path().extension() != ".sqlite-wal" &&
            entry.path().string().find("-wal") == std::string::npos &&
            entry.path().string().find("-shm") == std::string::npos)
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), damaged) << "the damaged file is kept as it was";
    // at() throws if the played profile lacks a key, so two missing values cannot count as equal.
    auto now = Prefs();
    for (const char* key : {"MatchCount", "Gold", "Gem", "Medals", "PlayerLeagueData"})
        EXPECT_EQ(now[key], played.at(key)) << key;
}

TEST_F(StartUp, ASecondGameOnTheSameFolderIsTurnedAway) {
    const std::string bot =
        "--headless --autoplay --matches 4 --seed 5 --ntp-host 127.0.0.1 --data-dir '" + dataDir_ + "'";
    const fs::path firstOut = folder_ / "first.out";
    // The & lets the shell return at once while the game plays on. $! is the game's process
    // number, written to a file because std::system gives back only a status.
    const std::string first = "SDL_AUDIODRIVER=dummy '" + std::string(GRUMBO_BINARY) + "' " + bot + " >'" +
                              firstOut.string() + "' 2>&1 & echo $! >'" + (folder_ / "pid").string() + "'";
    ASSERT_EQ(std::system(first.c_str()), 0);
    // Until the first one holds the folder.
    for (int i = 0; i < 500; ++i) {
        // Getting the lock means that the first game does not hold it yet. The probe lives only as
        // long as this if statement, so its lock is gone before the sleep and the game can take
        // it. The loop gives up after 500 rounds of 10 ms, about 5 s.
        if (auto probe = engine::FolderLock::TryLock(dataDir_); !probe) break;
        usleep(10000);
    }
    const Result second = Run(bot + " --time-scale 100");
    const Result window =
        Run("--frames 3 --ntp-host 127.0.0.1 --data-dir '" + dataDir_ + "'", "ASAN_OPTIONS=detect_leaks=0");
    const Result looking = Run("prefs --data-dir '" + dataDir_ + "'");
    const int pid = std::stoi(ReadFile(folder_ / "pid"));
    // Four matches through the screens take the sanitizer build the best part of a minute.
    for (int i = 0; i < 12000 && ::kill(pid, 0) == 0; ++i) usleep(10000);
    // Signal 0 delivers nothing and only tells whether the process exists. waitpid cannot be used,
    // as the game is a child of the shell and not of this test.
    if (::kill(pid, 0) == 0) {
        ::kill(pid, SIGKILL);
        ADD_FAILURE() << "the first game did not finish its four matches in 120 s";
    }
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "grumbo: another Grumbo is using " + dataDir_ + "\n");
    EXPECT_EQ(window.status, 1) << window.err;
    EXPECT_NE(window.err.find("another Grumbo is using"), std::string::npos) << window.err;
    EXPECT_EQ(looking.status, 0) << "looking is allowed: " << looking.err;
    EXPECT_NE(ReadFile(firstOut).find("total: 4 matches"), std::string::npos) << ReadFile(firstOut);
    // The first game's four matches and no more: had the second one played its own four as well,
    // the count would be higher.
    EXPECT_EQ(Prefs()["MatchCount"], "4");
}

// A game killed while its End pop-up waits for a tap keeps what the opening stored: the match, scored, and
// the gold the pop-up shows, though no coin has flown.
TEST_F(StartUp, AGameKilledOnTheEndPopUpKeepsTheMatchAndTheGoldItShows) {
    const fs::path script = folder_ / "end.txt", ui = folder_ / "ui.txt";
    // The long wait after the dump keeps the game on the pop-up until it is killed, so it never
    // reaches quit and gets no orderly end.
    std::ofstream(script) << "wait 1\ntap StartBattleBtn\nwait 200\ndump-ui " << ui.string()
                          << "\nwait 100000\nquit\n";
    const std::string game = "SDL_AUDIODRIVER=dummy '" + std::string(GRUMBO_BINARY) +
                             "' --headless --seed 4 --ntp-host 127.0.0.1 --data-dir '" + dataDir_ +
                             "' --script '" + script.string() + "' >'" + (folder_ / "out").string() +
                             "' 2>&1 & echo $! >'" + (folder_ / "pid").string() + "'";
    ASSERT_EQ(std::system(game.c_str()), 0);
    const int pid = std::stoi(ReadFile(folder_ / "pid"));
    // The pop-up's earning, once the script has dumped the screen it is on.
    const std::string marker = "\"name\":\"EarningTxt\"";
    std::string shown;
    // Polls for up to 6000 rounds of 10 ms, about a minute. The dump may be read half written, so
    // shown is filled only once the closing quote is there too.
    for (int i = 0; i < 6000 && shown.empty(); ++i) {
        const std::string dump = fs::exists(ui) ? ReadFile(ui) : "";
        const size_t at = dump.find(marker);
        const size_t text = at == std::string::npos ? at : dump.find("\"text\":\"+", at);
        // The search text with its plus sign is 9 characters long, hence the + 9: "text":"+35"
        // yields 35. A search that found nothing passes npos on, so the later ones are skipped.
        const size_t end = text == std::string::npos ? text : dump.find('"', text + 9);
        if (end != std::string::npos) shown = dump.substr(text + 9, end - text - 9);
        if (shown.empty()) usleep(10000);
    }
    ::kill(pid, SIGKILL);
    // The kill takes effect a moment later, so the test waits for the process to vanish before it
    // reads the store.
    for (int i = 0; i < 500 && ::kill(pid, 0) == 0; ++i) usleep(10000);
    ASSERT_FALSE(shown.empty()) << ReadFile(folder_ / "out");
    // A shortened or grouped number could not be compared with the stored gold as text.
    ASSERT_EQ(shown.find_first_not_of("0123456789"), std::string::npos) << "a plain number: " << shown;
    std::map<std::string, std::string> prefs = Prefs();
    EXPECT_EQ(prefs["MatchCount"], "1");
    EXPECT_EQ(prefs["Gold"], shown) << "a first launch starts with no gold";
    EXPECT_NE(prefs["AchivementData"].find("{\"type\":5,\"level\":1,\"count\":1,"), std::string::npos)
        << "the match is counted: " << prefs["AchivementData"];
}

TEST_F(StartUp, ALeagueBeyondTheTableIsRefused) {
    // This is the largest 32-bit int, so it parses as a number and must be refused by the range
    // check.
    const Result r =
        Run("--headless --autoplay --league 2147483647 --ntp-host 127.0.0.1 --data-dir '" + dataDir_ + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--league: must be between 1 and 50"), std::string::npos) << r.err;
}

// Stored values outside their domain once made the headless bot spin for ever, or the window game lose its
// arena's ground on Battle: read inside their domain, the bot plays its matches and the profile is mended.
TEST_F(StartUp, OutOfRangeStoredValuesPlayTheirMatches) {
    struct Case {
        const char* key;
        const char* stored;
        // What the store must hold after the headless run; a null pointer leaves it unchecked. A
        // start level of 1000000 comes back as 25, and the eight Environments entries as five.
        const char* read;
        bool window;
    };
    const Case cases[] = {
        {"Formation", "-5", nullptr, false},          {"Formation", "-2147483648", nullptr, false},
        {"MatchCount", "-1", nullptr, false},         {"MatchCount", "-2147483648", nullptr, false},
        {"PlayerStartLevel", "1000000", "25", false}, {"Environments", "1,1,1,1,1,1,1,2", "2,1,1,1,1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        fs::remove_all(dataDir_);
        // The game finds a store holding this one key, so the rest of the profile has to be filled
        // in around the bad value.
        engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(dataDir_))->SetString(c.key, c.stored);
        const std::string run =
            "--autoplay --matches 2 --time-scale 100 --ntp-host 127.0.0.1 --data-dir '" + dataDir_ + "'";
        // A spinning bot is cut off by the time limit, not by the test's own.
        const Result r = Run("--headless " + run, "", "ulimit -t 120;");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("match 2:"), std::string::npos) << r.out;
        if (c.read) {
            EXPECT_EQ(Prefs()[c.key], c.read);
        }
        if (!c.window) continue;
        const Result shown = Run(run + " --frames 20000", "ASAN_OPTIONS=detect_leaks=0");
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_NE(shown.out.find("match 1:"), std::string::npos) << shown.out;
    }
}

TEST_F(StartUp, TheWindowRunsItsFramesAndSavesTheLastOne) {
    const fs::path shot = folder_ / "shot.png";
    // The offscreen video driver needs no X server. The GL driver's own allocations outlive the process on
    // purpose, so a sanitizer build checks this run for everything but leaks.
    const Result r = Run(
        "--frames 3 --ntp-host 127.0.0.1 --data-dir '" + dataDir_ + "' --screenshot '" + shot.string() + "'",
        "ASAN_OPTIONS=detect_leaks=0");
    if (r.status == 1 && r.err.find("cannot open the window") != std::string::npos)
        GTEST_SKIP() << "no display here: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = ReadFile(shot);
    // A PNG signature is 8 bytes long: 0x89, the letters PNG and four control characters. The
    // letters therefore start at index 1.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace
