#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AssetFolder.h"
#include "engine/storage/KeyValueStore.h"

#include "FreshStart.h"
#include "ReadFile.h"
#include "TestFolder.h"
#include "TunedSettings.h"

namespace {

namespace fs = std::filesystem;

/// The real game in its window with SDL's disk audio driver, which writes what the speakers would play to a
/// file: 16-bit stereo at 44.1 kHz, in real time from the moment the device opens.
class SoundWindow : public FreshStart {
  protected:
    static constexpr long kRate = 44100;
    static constexpr int kSilence = 200;
    static constexpr int kHeard = 1000;

    struct Event {
        long frame;
        std::string name;
    };
    struct Run {
        std::vector<int16_t> samples;  // left and right in turn
        std::vector<Event> events;
        std::string log;
    };

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        folder_ = e2e::FreshTestFolder("grumbo-sound");
    }
    void TearDown() override { fs::remove_all(folder_); }

    /// The command that plays the script in a data folder of its own with sound on or off; what the
    /// speakers take goes to NAME.raw and the sound events to NAME.events.
    std::string Command(const std::string& name, const std::string& script, bool soundOn,
                        const std::string& extra = "") {
        const fs::path data = folder_ / ("data-" + name), file = folder_ / (name + ".txt");
        engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(data.string()))
            ->SetInt("SoundOn", soundOn);
        std::ofstream(file) << "record-sounds " << (folder_ / (name + ".events")).string() << "\n" << script;
        return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + (folder_ / (name + ".raw")).string() + "' '" +
               GRUMBO_BINARY + "' --ntp-host 127.0.0.1 --seed 4 --data-dir '" + data.string() + "' " + extra +
               " --script '" + file.string() + "' >'" + (folder_ / (name + ".log")).string() + "' 2>&1";
    }
    int Exec(const std::string& command) {
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    Run Read(const std::string& name) {
        Run run;
        std::ifstream in(folder_ / (name + ".raw"), std::ios::binary);
        for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) run.samples.push_back(s);
        std::istringstream events(e2e::ReadFile(folder_ / (name + ".events")));
        for (Event e; events >> e.frame >> e.name;) run.events.push_back(e);
        run.log = e2e::ReadFile(folder_ / (name + ".log"));
        return run;
    }
    /// The loudest sample of frames [from, to).
    static int Loudest(const Run& run, long from, long to) {
        int m = 0;
        const size_t end = std::min(run.samples.size(), static_cast<size_t>(std::max(to, 0L)) * 2);
        for (size_t i = static_cast<size_t>(std::max(from, 0L)) * 2; i < end; ++i)
            m = std::max(m, std::abs(int{run.samples[i]}));
        return m;
    }
    /// Frames of the longest clip of a sound event, from the game's sound files.
    static long ClipFrames(const std::string& event) {
        long longest = 0;
        for (int i = 1; i < 10; ++i) {
            std::ifstream wav(
                engine::AssetFolder::Root() / "sounds" / (event + "_" + std::to_string(i) + ".wav"),
                std::ios::binary);
            if (!wav) break;
            const std::string bytes((std::istreambuf_iterator<char>(wav)), {});
            const auto u32 = [&](size_t at) {
                uint32_t v = 0;
                for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
                return v;
            };
            const uint32_t rate = u32(24), bytesPerFrame = u32(32) & 0xffff;
            for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4))
                if (bytes.compare(at, 4, "data") == 0 && rate && bytesPerFrame)
                    longest =
                        std::max(longest, static_cast<long>(u32(at + 4) / bytesPerFrame * kRate / rate));
        }
        return longest;
    }

    /// Plays the script with sound on or off; returns the loudest sample of every tenth of a second.
    std::vector<int> Play(const std::string& script, bool soundOn) {
        const fs::path data = folder_ / "data", raw = folder_ / "speakers.raw", file = folder_ / "script.txt";
        engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(data.string()))
            ->SetInt("SoundOn", soundOn);
        std::ofstream(file) << script;
        const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() + "' '" +
                                    GRUMBO_BINARY + "' --ntp-host 127.0.0.1 --seed 4 --data-dir '" +
                                    data.string() + "' --script '" + file.string() + "' >'" +
                                    (folder_ / "log").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e2e::ReadFile(folder_ / "log");
        std::ifstream in(raw, std::ios::binary);
        std::vector<int16_t> samples;
        for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
        std::vector<int> loudest;
        const size_t tenth = static_cast<size_t>(kRate / 10.0) * 2;
        for (size_t i = 0; i < samples.size(); i += tenth) {
            int m = 0;
            for (size_t j = i; j < std::min(samples.size(), i + tenth); ++j)
                m = std::max(m, std::abs(int{samples[j]}));
            loudest.push_back(m);
        }
        return loudest;
    }

    fs::path folder_;
};

// A scripted match and its End pop-up, sped up: the battle button, eating, levelling up, the ring's
// elimination, the coins of the plain claim. Every sound event is heard where it was sent (sound starts
// within a device buffer or two of it), and between the events' clips the speakers are silent. With the sound
// switch off the same run sends no sound event and the speakers stay silent throughout.
TEST_F(SoundWindow, EverySoundEventOfAMatchIsHeardWhenItIsSentAndTheSwitchSilencesIt) {
    // A full field, each creature eaten a level up; rivals come late.
    const fs::path settings = e2e::TunedSettings(folder_ / "settings", [](nlohmann::json& s) {
        for (auto& level : s["progression"]["data"]) level["targetPoint"] = 1;
        s["collectibleFillRate"] = 1.0;
        s["spawnStartTime"] = 60.0;
    });
    const std::string script =
        "wait 2\ntap StartBattleBtn\nwait 4\n"
        "joystick 1 0 2\njoystick 0 -1 2\njoystick -1 0 2\njoystick 0 -1 2\njoystick 1 0 2\n"
        // Out of the ring, which takes the user.
        "joystick -0.7 -0.7 14\nwait 3\ntap NoThanksBtn\nwait 5\nquit\n";
    const std::string extra = "--time-scale 2 --settings-dir '" + settings.string() + "'";
    ASSERT_EQ(Exec("(" + Command("on", script, true, extra) + ") & (" + Command("off", script, false, extra) +
                   ") & wait"),
              0);
    const Run on = Read("on"), off = Read("off");
    ASSERT_GT(on.samples.size(), static_cast<size_t>(kRate) * 2 * 10) << on.log;

    std::map<std::string, int> sent;
    for (const Event& e : on.events) ++sent[e.name];
    const struct {
        const char* event;
        int atLeast;
    } expected[] = {{"ButtonTap", 2},
                    {"CollectStandard", 1},
                    {"Evolve", 1},
                    {"GoldPurchase", 1},
                    {"EliminatedByBattleRoyale", 1}};
    for (const auto& e : expected) EXPECT_GE(sent[e.event], e.atLeast) << e.event << "\n" << on.log;

    // Sound where the events are: one mixer buffer is 1024 frames, a clip starts in the next one at latest.
    constexpr long kBuffer = 1024;
    std::vector<std::pair<long, long>> sounding;
    for (size_t i = 0; i < on.events.size(); ++i) {
        const Event& e = on.events[i];
        sounding.push_back({e.frame, e.frame + ClipFrames(e.name) + 3 * kBuffer});
        // A later event before the next buffer replaces this one: only the last is played.
        if (i + 1 < on.events.size() && on.events[i + 1].frame == e.frame) continue;
        EXPECT_GT(Loudest(on, e.frame, e.frame + 3 * kBuffer), kHeard)
            << e.name << " at " << static_cast<double>(e.frame) / kRate << " s";
    }
    // Silence elsewhere, a tenth of a second at a time.
    const long total = static_cast<long>(on.samples.size() / 2);
    int loudGaps = 0;
    for (long from = 0; from < total; from += kRate / 10) {
        const long to = std::min(total, from + kRate / 10);
        bool covered = false;
        for (const auto& [a, b] : sounding) covered = covered || (a < to && from < b);
        if (!covered && Loudest(on, from, to) >= kSilence) {
            ++loudGaps;
            ADD_FAILURE() << "sound with no event at " << static_cast<double>(from) / kRate << " s";
        }
    }
    EXPECT_EQ(loudGaps, 0);

    EXPECT_TRUE(off.events.empty()) << off.events.size() << " events, the first " << off.events.front().name;
    ASSERT_GT(off.samples.size(), static_cast<size_t>(kRate) * 2 * 10) << off.log;
    EXPECT_LT(Loudest(off, 0, static_cast<long>(off.samples.size() / 2)), kSilence);
}

// The battle button's tap is heard when it is tapped and nothing before or after it, until the match's own
// sounds; with the sound switched off the speakers stay silent throughout.
TEST_F(SoundWindow, TheTapIsHeardWhenItHappensAndTheSwitchSilencesIt) {
    // A loaded machine may run the game slower than the clock, never faster: the tap comes 3 s or more into
    // the file, and it is the only sound.
    const std::string script = "wait 3\ntap StartBattleBtn\nwait 4\nquit\n";
    const std::vector<int> on = Play(script, true);
    ASSERT_GE(on.size(), 68u) << "the run lasts 7 s";
    constexpr int kSilence = 200;
    int first = -1, last = -1, heard = 0;
    for (int i = 0; i < static_cast<int>(on.size()); ++i) {
        if (on[static_cast<size_t>(i)] < kSilence) continue;
        if (first < 0) first = i;
        last = i;
        heard = std::max(heard, on[static_cast<size_t>(i)]);
    }
    EXPECT_GT(heard, 2000);
    EXPECT_GE(first, 28) << "nothing before the tap";
    EXPECT_LE(last - first, 6) << "nothing after the tap: from " << first / 10.0 << " s to " << last / 10.0
                               << " s";

    fs::remove_all(folder_ / "data");
    for (const int loudest : Play(script, false)) EXPECT_LT(loudest, kSilence);
}

}  // namespace
