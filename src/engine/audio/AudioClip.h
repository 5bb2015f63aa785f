#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound in memory: the bytes of a WAV file, checked when loaded. Back ends keep their own decoded copy in
/// `backendData`.
class AudioClip {
  public:
    /// Reads a PCM WAV file; nullptr (and a log line) when it is missing or not a WAV file we can play.
    static std::unique_ptr<AudioClip> Load(const std::string& path);
    /// Checks WAV bytes already in memory; nullptr when they are not a playable WAV file.
    static std::unique_ptr<AudioClip> FromBytes(std::string name, std::vector<unsigned char> bytes);

    ~AudioClip();

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

    /// Owned by the back end that made it; freed with the clip.
    std::shared_ptr<void> backendData;

  private:
    AudioClip() = default;
    std::string name_;
    std::vector<unsigned char> bytes_;
    float length_ = 0.f;
};

}  // namespace engine
