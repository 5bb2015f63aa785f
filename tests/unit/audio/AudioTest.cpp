/*
 * Checks sound from the bytes of a WAV file up to a playing source. Clips are made from bytes
 * built in memory or fetched by name from the bank, then given to a source in a scene. The silent
 * backend records what was played and follows scene time; the mixer test runs SDL_mixer on a dummy
 * device instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "FreshStart.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Builds a 44-byte header followed by silence: one channel, 16 bits a sample. Length is dataBytes
// over byteRate, so 22050 bytes at the default rate last half a second.
std::vector<unsigned char> Wav(uint32_t dataBytes, uint16_t format = 1, uint32_t byteRate = 44100) {
    std::vector<unsigned char> b;
    auto put = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(s[i]));
    };
    // RIFF stores numbers with the lowest byte first, whatever the machine's own order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    put("RIFF");
    // Counts everything after this field: 36 more header bytes and the data.
    u32(36 + dataBytes);
    put("WAVE");
    put("fmt ");
    u32(16);
    u16(format);
    u16(1);
    // A mono 16-bit sample takes two bytes, so the sample rate is half the byte rate.
    u32(byteRate / 2);
    u32(byteRate);
    u16(2);
    u16(16);
    put("data");
    u32(dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i) b.push_back(0);
    return b;
}

}  // namespace

using AudioClipTest = FreshStart;

TEST_F(AudioClipTest, AcceptsPlainPcmWavAndRejectsTheRest) {
    auto clip = AudioClip::FromBytes("half", Wav(22050));
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);

    std::vector<unsigned char> truncated = Wav(22050);
    truncated.resize(200);  // the data chunk claims more than is there
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Format 1 is plain PCM, so 2 stands for a compressed file; a byte rate of zero would leave
    // the length without a divisor.
    const Case bad[] = {
        {"empty", {}},
        {"not RIFF", std::vector<unsigned char>(64, 'x')},
        {"compressed", Wav(100, 2)},
        {"no byte rate", Wav(100, 1, 0)},
        {"truncated", truncated},
    };
    for (const Case& c : bad) EXPECT_EQ(AudioClip::FromBytes("bad", c.bytes), nullptr) << c.what;
}

TEST_F(AudioClipTest, EverySoundFileOfTheGameLoads) {
    for (const char* name :
         {"ButtonTap_1", "CollectStandard_1", "CollectStandard_3", "DeathMatchStarted_1"}) {
        AudioClip* clip = AudioClipBank::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.01f) << name;
        EXPECT_LT(clip->length(), 2.f) << name;
    }
    EXPECT_EQ(AudioClipBank::Get("NoSuchSound"), nullptr);
}

using AudioSourceTest = FreshStart;

TEST_F(AudioSourceTest, PlaysOneClipAtATimeForItsLength) {
    Time::Reset();
    SilentAudioBackend& silent = Audio::UseSilent();
    Scene scene;
    AudioSource& source = scene.CreateObject("Sound").AddComponent<AudioSource>();
    auto a = AudioClip::FromBytes("a", Wav(44100));  // 1 s
    auto b = AudioClip::FromBytes("b", Wav(4410));   // 0.1 s
    source.Play();                                   // no clip: nothing
    EXPECT_TRUE(silent.played().empty());
    source.clip = a.get();
    source.Play();
    scene.Tick(0.5);
    EXPECT_TRUE(source.isPlaying());
    source.clip = b.get();
    source.Play();  // cuts a off
    // Clip a would still have 0.3 seconds left at this point, so silence proves that b took its
    // place and did not play beside it.
    scene.Tick(0.2);
    EXPECT_FALSE(source.isPlaying()) << "b was 0.1 s long and replaced a";
    ASSERT_EQ(silent.played().size(), 2u);
    EXPECT_EQ(silent.played()[0].clip, "a");
    EXPECT_EQ(silent.played()[1].clip, "b");
    EXPECT_EQ(silent.played()[0].channel, silent.played()[1].channel) << "one channel a source";
    source.clip = a.get();
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

using MixerAudioBackendTest = FreshStart;

TEST_F(MixerAudioBackendTest, PlaysTheGameClipsOnTheDummyDevice) {
    // SDL's dummy driver runs the mixer at real time without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Audio::UseMixer()) GTEST_SKIP() << "SDL_mixer did not open even on the dummy driver";
    EXPECT_EQ(Audio::silent(), nullptr);
    EXPECT_STREQ(Audio::backend().name(), "SDL_mixer");
    Scene scene;
    AudioSource& source = scene.CreateObject("Sound").AddComponent<AudioSource>();
    source.clip = AudioClipBank::Get("CompleteLeague_1");
    ASSERT_NE(source.clip, nullptr);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // Puts the silent backend back, since the choice is global and would carry over to later
    // tests.
    Audio::UseSilent();
}
