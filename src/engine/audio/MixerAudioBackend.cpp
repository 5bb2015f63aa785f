/*
 * Plays clips through SDL_mixer, with one mixer channel for each OpenChannel call. Open must
 * succeed first: it starts the device and hooks a callback that counts mixed frames on the audio
 * thread. Play decodes a clip the first time it is used and keeps the result on the clip, so later
 * plays reuse it.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

MixerAudioBackend::~MixerAudioBackend() {
    // A failed Open has already undone its own SDL setup, so nothing is left to release.
    if (!open_) return;
    // The callback holds a pointer to this object, so it is unhooked before anything else goes.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no sound: ", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("no sound device: ", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Drops the default channels so that the first OpenChannel returns 0.
    Mix_AllocateChannels(0);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0)
        frameBytes_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    // Installed after frameBytes_ is set, because the callback divides by it: 4096 bytes of 16-bit
    // stereo add 1024 frames.
    Mix_SetPostMix(
        [](void* self, Uint8*, int bytes) {
            auto* backend = static_cast<MixerAudioBackend*>(self);
            backend->frames_.fetch_add(bytes / backend->frameBytes_, std::memory_order_relaxed);
        },
        this);
    open_ = true;
    return true;
}

int MixerAudioBackend::OpenChannel() {
    Mix_AllocateChannels(++channels_);
    return channels_ - 1;
}

void MixerAudioBackend::Play(int channel, AudioClip& clip, float volume) {
    if (!clip.backendData) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            Log::Warning("cannot decode sound ", clip.name(), ": ", Mix_GetError());
            return;
        }
        clip.backendData =
            std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }
    auto* chunk = static_cast<Mix_Chunk*>(clip.backendData.get());
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    Mix_PlayChannel(channel, chunk, 0);  // replaces what the channel was playing
}

void MixerAudioBackend::Stop(int channel) {
    Mix_HaltChannel(channel);
}

bool MixerAudioBackend::IsPlaying(int channel) const {
    return Mix_Playing(channel) != 0;
}

}  // namespace engine
