/*
 * Plays named clips on a fixed set of SDL_mixer channels. Nothing is loaded or played until Open
 * has succeeded; Load then turns a clip's samples into a chunk kept under its name, and Play
 * starts that chunk on a free channel. The id Play returns packs the channel with that channel's
 * generation count, which Stop and IsPlaying unpack. Requested volumes are remembered per channel,
 * so muting can be undone in the middle of a sound.
 */
#include "platform/sdl/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/log.h"

namespace bh {

SdlAudioBackend::~SdlAudioBackend() {
    // Teardown goes from user to resource: channels stop reading, chunks are freed, then the
    // device closes. The pcm buffers the chunks point into outlive this body, being members.
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : clips_) {
            if (clip.chunk) {
                Mix_FreeChunk(clip.chunk);
            }
        }
        Mix_CloseAudio();
    }
    // Tracked apart from open_, because Open can start the subsystem and then fail to open the
    // device.
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

namespace {

// The sound libraries below SDL (ALSA) print their own lines to stderr while they look for a
// device; they are held back while the device opens, so a machine without sound gets the one
// line its caller prints.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int sink = open("/dev/null", O_WRONLY);
        // Without a saved copy stderr could not be restored, so it is then left alone.
        if (saved_ >= 0 && sink >= 0) {
            dup2(sink, STDERR_FILENO);
        }
        if (sink >= 0) {
            close(sink);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

std::string SdlAudioBackend::Open() {
    // Lives until Open returns, so errors are handed back as text instead of being printed here.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return std::string("no sound device (") + SDL_GetError() + ")";
    }
    subsystem_ = true;
    // No changes allowed: SDL converts to the device, and the clips are built in this format.
    if (Mix_OpenAudioDevice(AudioManager::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        return std::string("no sound device (") + Mix_GetError() + ")";
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    return "";
}

void SdlAudioBackend::Load(const SoundClip& clip) {
    if (!open_) {
        return;
    }
    Clip& c = clips_[clip.name];
    // The old chunk points into c.pcm, so it has to go before the vector is rewritten.
    if (c.chunk) {
        Mix_FreeChunk(c.chunk);
        c.chunk = nullptr;
    }
    c.pcm.clear();
    c.pcm.reserve(clip.samples.size() * size_t(deviceChannels_));
    for (int16_t s : clip.samples) {
        // Mono samples are repeated per channel: {5, -3} becomes {5, 5, -3, -3} for stereo.
        for (int ch = 0; ch < deviceChannels_; ++ch) {
            c.pcm.push_back(s);
        }
    }
    if (c.pcm.empty()) {
        return;
    }
    // The chunk borrows this buffer without copying it; c.pcm must stay unchanged while the chunk
    // exists.
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                Uint32(c.pcm.size() * sizeof(int16_t)));
}

uint64_t SdlAudioBackend::Play(const std::string& name, float volume, float pan) {
    if (!open_) {
        return 0;
    }
    auto it = clips_.find(name);
    if (it == clips_.end() || !it->second.chunk) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, it->second.chunk, 0);
    if (channel < 0 || channel >= kChannels) {
        return 0;  // every channel busy
    }
    // Stored even while muted, so that unmuting finds it; a volume of 0.5 gives 64 of 128.
    volume_[size_t(channel)] = int(Mathf::Clamp01(volume) * float(MIX_MAX_VOLUME));
    Mix_Volume(channel, muted_ ? 0 : volume_[size_t(channel)]);
    pan = Mathf::Clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0.5 gives left 127 and right 254, and pan 0 gives 254
    // on both.
    Mix_SetPanning(channel, Uint8(254 * Mathf::Clamp01(1 - pan)),
                   Uint8(254 * Mathf::Clamp01(1 + pan)));
    // The low byte holds channel + 1, so 0 can mean "no voice": the first sound on channel 0 gets
    // (1 << 8) | 1 = 257.
    uint32_t gen = ++generation_[size_t(channel)];
    return (uint64_t(gen) << 8) | uint64_t(channel + 1);
}

void SdlAudioBackend::Stop(uint64_t voice) {
    // Keeps an outdated id from halting a newer sound on the same channel.
    if (!IsPlaying(voice)) {
        return;
    }
    Mix_HaltChannel(int(voice & 0xff) - 1);
}

bool SdlAudioBackend::IsPlaying(uint64_t voice) const {
    if (!open_ || voice == 0) {
        return false;
    }
    int channel = int(voice & 0xff) - 1;
    if (channel < 0 || channel >= kChannels) {
        return false;
    }
    return generation_[size_t(channel)] == uint32_t(voice >> 8) && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetMuted(bool muted) {
    muted_ = muted;
    if (!open_) {
        return;
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        Mix_Volume(ch, muted ? 0 : volume_[size_t(ch)]);
    }
}

}  // namespace bh
