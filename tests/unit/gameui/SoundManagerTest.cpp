/*
 * Sends sound events over the bus and reads from a silent audio backend which clips the manager
 * played. The clips are built in memory, so these tests need no sound files; only the last test
 * looks at the game's own sounds. The manager listens only after its first frame, so a frame must
 * run before an event is sent. The backend's record grows with each sound and has to be cleared
 * where a test looks at one event alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FreshStart.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/frame/EventManager.h"
#include "game/ui/kit/SoundManager.h"

using namespace Tavrin;

namespace {

// Builds a complete WAV file in memory: a 44-byte header and silent samples, mono, 16 bits at
// 22050 Hz. That is 44100 bytes a second, so 0.3 s takes 13230 bytes.
std::unique_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    // Clearing the lowest bit keeps the size even, as a sample takes two bytes and must not be cut
    // in half.
    const uint32_t data = static_cast<uint32_t>(seconds * 44100.f) & ~1u;
    std::vector<unsigned char> b;
    auto put = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(s[i]));
    };
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine: 22050
    // becomes 0x22 0x56 0 0.
    auto num = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    put("RIFF");
    // The RIFF size leaves out the first eight bytes, the tag and the size itself, so it is 44 - 8
    // = 36 plus the samples.
    num(36 + data, 4);
    put("WAVE");
    put("fmt ");
    num(16, 4);
    // Format 1 is plain PCM, and the next line gives the single channel.
    num(1, 2);
    num(1, 2);
    num(22050, 4);
    // Bytes per second, 22050 * 2; it has to agree with the two bytes per sample and the 16 bits
    // given below.
    num(44100, 4);
    num(2, 2);
    num(16, 2);
    put("data");
    num(data, 4);
    for (uint32_t i = 0; i < data; ++i) b.push_back(0);
    return engine::AudioClip::FromBytes(name, std::move(b));
}

class SoundManagerTest : public FreshStart {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        // A fixed seed makes the choice among several clips the same on every run.
        engine::Random::Seed(11);
        silent = &engine::Audio::UseSilent();
        // The map owns the clips, while the sound records below hold bare pointers to them.
        for (const char* n : {"tap", "coin1", "coin2", "coin3", "merge"}) clips[n] = Clip(n, 0.3f);
        engine::Scene::Batch batch(scene);
        bus = &scene.CreateObject("EventManager").AddComponent<EventManager>();
        manager = &scene.CreateObject("Sound").AddComponent<SoundManager>();
        manager->sounds = {
            {SoundEventType::ButtonTap, {clips["tap"].get()}},
            {SoundEventType::GoldPurchase,
             {clips["coin1"].get(), clips["coin2"].get(), clips["coin3"].get()}},
            {SoundEventType::CardMerge, {clips["merge"].get()}},
            {SoundEventType::ButtonTap, {clips["merge"].get()}},  // a second record of a type: ignored
        };
    }
    void Frame() { scene.Tick(1.0 / 60.0); }
    engine::Scene scene;
    engine::SilentAudioBackend* silent = nullptr;
    std::map<std::string, std::unique_ptr<engine::AudioClip>> clips;
    EventManager* bus = nullptr;
    SoundManager* manager = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, EachEventPlaysOneOfItsClipsAndUnknownEventsAreSilent) {
    Frame();  // start-up: the manager registers on the sound channel
    struct Case {
        SoundEventType type;
        const char* expected;  // "" for silence
    };
    // ButtonTap must give "tap" although a later record offers "merge" for it. Evolve has no
    // record in the fixture, so it stays silent.
    const Case cases[] = {
        {SoundEventType::ButtonTap, "tap"},
        {SoundEventType::CardMerge, "merge"},
        {SoundEventType::Evolve, ""},
        {SoundEventType::None, ""},
    };
    for (const Case& c : cases) {
        silent->ClearRecord();
        bus->SendEvent(c.type);
        if (*c.expected) {
            ASSERT_EQ(silent->played().size(), 1u) << SoundEventTypeName(c.type);
            EXPECT_EQ(silent->played()[0].clip, c.expected);
        } else {
            EXPECT_TRUE(silent->played().empty()) << SoundEventTypeName(c.type);
        }
    }
}

TEST_F(SoundManagerTest, ThreeClipsShareTheEventAboutEvenly) {
    Frame();
    std::map<std::string, int> counts;
    constexpr int kPlays = 3000;
    for (int i = 0; i < kPlays; ++i) {
        silent->ClearRecord();
        bus->SendEvent(SoundEventType::GoldPurchase);
        // at() throws on an empty record, so an event that played nothing would end the test here.
        ++counts[silent->played().at(0).clip];
    }
    ASSERT_EQ(counts.size(), 3u);
    // Each clip is expected 1000 times out of 3000, give or take 150.
    for (const auto& [clip, n] : counts) EXPECT_NEAR(n, kPlays / 3, kPlays / 20) << clip;
}

TEST_F(SoundManagerTest, TheLaterOfTwoSoundsInAFrameIsTheOneHeard) {
    Frame();
    // The fixture adds no audio source, so finding one on the manager's object shows that the
    // manager provides it.
    auto* source = manager->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    bus->SendEvent(SoundEventType::ButtonTap);
    bus->SendEvent(SoundEventType::CardMerge);
    EXPECT_EQ(source->clip, clips["merge"].get());
    EXPECT_TRUE(source->isPlaying());
    // Both sounds were started; the first was cut off by the second, not skipped.
    ASSERT_EQ(silent->played().size(), 2u);
    EXPECT_EQ(silent->played()[0].channel, silent->played()[1].channel)
        << "one source: the second cuts the first";
}

using SoundManagerDefaults = FreshStart;

TEST_F(SoundManagerDefaults, EverySoundEventHasClipsFromTheAssets) {
    const std::vector<Sound> sounds = SoundManager::DefaultSounds();
    // Every type but one needs a record; None is the type with nothing to play.
    EXPECT_EQ(sounds.size(), static_cast<size_t>(SoundManager::kTypeCount - 1));
    for (const Sound& s : sounds) {
        EXPECT_FALSE(s.clips.empty()) << SoundEventTypeName(s.soundType);
        for (const engine::AudioClip* c : s.clips) EXPECT_NE(c, nullptr);
    }
}
