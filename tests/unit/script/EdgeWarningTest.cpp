/*
 * Plays one scripted match in which the user runs straight at the ring's edge, and judges the
 * warning from what the run leaves behind. The script is built first and played in one go. It
 * writes a state dump at the start and one for each sample, plus a sound log, while a recording
 * haptics object collects the vibrations. The checks then read those files in order to find the
 * first warning and the elimination.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ScriptFixture.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "game/arena/Player.h"

namespace {

using Json = nlohmann::json;

// The first match on a fresh profile with this fixture's seed starts the user at this point, so running at
// this stick deflection goes straight out towards the ring's edge.
constexpr float kStartX = -8.716f;
constexpr float kStartZ = -0.623f;
// With 6 frames between dumps, 60 samples cover 360 frames, about 6 seconds at 60 frames a second.
constexpr int kSamples = 60;

// Exceptions are off, so a missing or malformed file gives a discarded value instead of a parse
// error.
Json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

class EdgeWarningTest : public ScriptTest {};

// Running straight out of the ring from the start, the warning comes up well before the ring takes the user,
// stays up until then, and is heard and felt once.
TEST_F(EdgeWarningTest, RunningOutwardWarnsAtLeastOneAndAHalfSecondsBeforeTheRingEliminates) {
    auto haptics = std::make_unique<engine::RecordingHaptics>();
    // Taken before the move, because the pointer is empty once the haptics have been handed over.
    engine::RecordingHaptics& pulses = *haptics;
    engine::Haptics::SetCurrent(std::move(haptics));
    const float length = std::hypot(kStartX, kStartZ);
    const float dx = kStartX / length;
    const float dy = kStartZ / length;
    std::ostringstream script;
    script << "wait 1\ntap StartBattleBtn\nwait 7\n"
           << "record-sounds " << File("sounds.txt") << "\n"
           << "dump-state " << File("start.json") << "\n"
           << "press 540 1500\ndrag " << 540.f + dx * 120.f << ' ' << 1500.f - dy * 120.f << "\n";
    for (int i = 0; i < kSamples; ++i)
        script << "dump-state " << File("s" + std::to_string(i) + ".json") << "\nframes 6\n";
    script << "release 540 1500\nquit\n";
    ASSERT_EQ(Play(script.str()), 0) << err_.str();

    const Json start = ReadJson(File("start.json"));
    ASSERT_TRUE(start["isMatchActive"].get<bool>());
    EXPECT_FALSE(start["edgeWarning"].get<bool>());
    // The drag direction comes from these constants, so a different start would no longer run
    // straight outwards.
    EXPECT_NEAR(start["playerPos"][0].get<float>(), kStartX, 0.05f) << start.dump();
    EXPECT_NEAR(start["playerPos"][2].get<float>(), kStartZ, 0.05f) << start.dump();

    int firstWarning = -1;
    int eliminated = -1;
    for (int i = 0; i < kSamples && eliminated < 0; ++i) {
        const Json s = ReadJson(File("s" + std::to_string(i) + ".json"));
        const bool warning = s["edgeWarning"].get<bool>();
        if (!s["isPlayerAlive"].get<bool>()) {
            eliminated = i;
            EXPECT_FALSE(warning) << "the warning goes with the match";
        } else if (warning && firstWarning < 0) {
            firstWarning = i;
        } else if (firstWarning >= 0) {
            EXPECT_TRUE(warning) << "the warning dropped at sample " << i;
        }
    }
    ASSERT_GE(firstWarning, 0);
    ASSERT_GT(eliminated, firstWarning) << "the run did not leave the ring";
    // Samples are 0.1 seconds apart, so 1.5 seconds means at least 15 samples between warning and
    // elimination.
    EXPECT_GE((eliminated - firstWarning) * 0.1f, 1.5f);

    std::ifstream sounds(File("sounds.txt"));
    const std::string heard((std::istreambuf_iterator<char>(sounds)), std::istreambuf_iterator<char>());
    size_t warnings = 0;
    for (size_t at = heard.find(" EdgeWarning"); at != std::string::npos;
         at = heard.find(" EdgeWarning", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << heard;
    const engine::RecordingHaptics::Vibration buzz{Tavrin::Player::kEdgeVibrationMs,
                                                   Tavrin::Player::kEdgeVibrationAmplitude};
    EXPECT_EQ(std::count(pulses.vibrations.begin(), pulses.vibrations.end(), buzz), 1);
}

}  // namespace
