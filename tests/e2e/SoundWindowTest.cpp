#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

#include "FreshStart.h"
#include "ReadFile.h"

namespace {

namespace fs = std::filesystem;

/// The real game in its window with SDL's disk audio driver, which writes what the speakers would play to a
/// file: 16-bit stereo at 44.1 kHz, in real time from the moment the device opens.
class SoundWindow : public FreshStart {
  protected:
    static constexpr double kRate = 44100.0;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        folder_ =
            fs::temp_directory_path() / ("grumbo-sound-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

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
