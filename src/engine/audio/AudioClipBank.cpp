/*
 * Caches clips by name in a map that is built on first use.
 */
#include "engine/audio/AudioClipBank.h"
#include "engine/core/AssetFolder.h"

namespace engine {

std::unordered_map<std::string, std::unique_ptr<AudioClip>>& AudioClipBank::clips() {
    static std::unordered_map<std::string, std::unique_ptr<AudioClip>> bank;
    return bank;
}

std::string AudioClipBank::Folder() {
    return (AssetFolder::Root() / "sounds").string();
}

AudioClip* AudioClipBank::Get(const std::string& name) {
    auto& bank = clips();
    auto it = bank.find(name);
    // A failed load is stored as null too, so a missing sound is looked for and logged just once.
    if (it == bank.end()) it = bank.emplace(name, AudioClip::Load(Folder() + "/" + name + ".wav")).first;
    return it->second.get();
}

}  // namespace engine
