/*
 * Loads numbered clip files into one record per sound type and plays a random clip of a type when
 * its event arrives. Start turns the public records into soundLib, indexed by type, and only then
 * listens to the bus; Play reads soundLib alone, so records changed later have no effect.
 */
#include "game/ui/kit/SoundManager.h"

#include <fstream>
#include <string>

#include "engine/audio/AudioClipBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/EventManager.h"

namespace Tavrin {

std::vector<Sound> SoundManager::DefaultSounds() {
    std::vector<Sound> out;
    for (int t = 1; t < kTypeCount; ++t) {
        Sound s{static_cast<SoundEventType>(t), {}};
        const std::string stem = SoundEventTypeName(s.soundType);
        // Tries _1 to _9 at most. With _1, _2 and _4 present, only the first two are loaded.
        for (int i = 1; i < 10; ++i) {
            // Numbered files from _1 up; the first gap ends the list.
            const std::string name = stem + "_" + std::to_string(i);
            if (!std::ifstream(engine::AudioClipBank::Folder() + "/" + name + ".wav")) break;
            if (engine::AudioClip* clip = engine::AudioClipBank::Get(name)) s.clips.push_back(clip);
        }
        if (!s.clips.empty()) out.push_back(std::move(s));
    }
    return out;
}

void SoundManager::Start() {
    source_ = gameObject().GetComponent<engine::AudioSource>();
    if (!source_) source_ = &gameObject().AddComponent<engine::AudioSource>();
    // Emptied first, or a repeated Start would take its own earlier clips for duplicate records.
    for (auto& clips : soundLib) clips.clear();
    for (const Sound& record : sounds) {
        const int t = static_cast<int>(record.soundType);
        if (t <= 0 || t >= kTypeCount) continue;
        if (!soundLib[t].empty()) {
            // A set-up fault: the first record of a type keeps it.
            engine::Log::Error("two sound records for ", SoundEventTypeName(record.soundType));
            continue;
        }
        // Null clips are dropped. A record with nothing else leaves its slot empty, so a later
        // record of that type can still fill it.
        for (engine::AudioClip* clip : record.clips)
            if (clip) soundLib[t].push_back(clip);
        if (soundLib[t].empty())
            engine::Log::Error("sound record without clips: ", SoundEventTypeName(record.soundType));
    }
    // The handler holds this, so OnDestroy has to remove it.
    EventManager::soundEvent->AddListener(this, [this](SoundEventType type) { SoundEventHandler(type); });
}

void SoundManager::OnDestroy() {
    EventManager::soundEvent->RemoveListener(this);
}

void SoundManager::SoundEventHandler(SoundEventType type) {
    Play(type);
}

void SoundManager::Play(SoundEventType type) {
    const int t = static_cast<int>(type);
    if (t <= 0 || t >= kTypeCount || soundLib[t].empty() || !source_) return;
    const auto& clips = soundLib[t];
    // The upper end has to be exclusive: three clips give index 0, 1 or 2.
    source_->clip = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    source_->Play();
}

}  // namespace Tavrin
