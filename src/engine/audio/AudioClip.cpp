/*
 * Reads a whole WAV file into memory and accepts it only after a walk through its chunks. Load
 * does the file work and derives the name; FromBytes checks the bytes and is the one place where a
 * clip is made. The clip keeps the file's bytes unchanged, beside a length worked out from the
 * header.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Assembled byte by byte, so host byte order and alignment do not matter.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

AudioClip::~AudioClip() = default;

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("sound not found: ", path);
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "sounds/hit.wav" gives the name "hit".
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    auto clip = FromBytes(std::move(name), std::move(bytes));
    if (!clip) Log::Warning("not a playable WAV file: ", path);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<unsigned char> bytes) {
    const unsigned char* b = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return nullptr;
    uint32_t byteRate = 0, dataSize = 0;
    uint16_t format = 0;
    bool haveData = false;
    // Walk the chunks; sizes are checked against what is really there.
    for (size_t at = 12; at + 8 <= n;) {
        const uint32_t size = Le32(b + at + 4);
        const size_t body = at + 8;
        // body is at most n here, so the subtraction cannot wrap below zero.
        if (size > n - body) return nullptr;
        if (std::memcmp(b + at, "fmt ", 4) == 0 && size >= 16) {
            format = Le16(b + body);
            byteRate = Le32(b + body + 8);
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            dataSize = size;
            haveData = true;
        }
        // Chunks are padded to an even size: 5 bytes of data take up 6.
        at = body + size + (size & 1);
    }
    if (format != 1 || byteRate == 0 || !haveData) return nullptr;  // plain PCM only
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->bytes_ = std::move(bytes);
    // 176400 data bytes at 88200 bytes a second give 2 seconds.
    clip->length_ = static_cast<float>(dataSize) / static_cast<float>(byteRate);
    return clip;
}

}  // namespace engine
