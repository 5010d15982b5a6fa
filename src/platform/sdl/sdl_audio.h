// The desktop audio backend: SDL_mixer channels playing the synthesised clips.
// Open() may fail (no sound device, SDL_AUDIODRIVER=dummy under CI); the caller then uses the
// silent backend. Voice ids carry the channel and a per-channel generation, so a voice that
// ended and whose channel was reused reads as stopped.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace bh {

class SdlAudioBackend final : public IAudioBackend {
  public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Returns an error message, empty on success.
    std::string Open();

    void Load(const SoundClip& clip) override;
    uint64_t Play(const std::string& name, float volume, float pan) override;
    void Stop(uint64_t voice) override;
    bool IsPlaying(uint64_t voice) const override;
    void SetMuted(bool muted) override;

  private:
    struct Clip {
        std::vector<int16_t> pcm;  // interleaved in the device format
        Mix_Chunk* chunk = nullptr;
    };
    static constexpr int kChannels = 32;
    bool open_ = false;
    bool subsystem_ = false;
    bool muted_ = false;
    int deviceChannels_ = 2;
    std::unordered_map<std::string, Clip> clips_;
    std::vector<uint32_t> generation_ = std::vector<uint32_t>(kChannels, 0);
    std::vector<int> volume_ = std::vector<int>(kChannels, 128);
};

}  // namespace bh
