// Named sounds: played in 2D or at an object, stopped by name or by object, muted all at once.
//
// Owns: the sound bank (clips synthesised at start-up from the recipes in the asset "sounds")
// and the voices currently playing; the backend (SDL_mixer on the desktop, a silent one in
// headless runs) only mixes.
// Rules:
//  - Play and PlayAt of a name that is not in the bank play nothing and warn once per name.
//  - A sound at an object is attenuated and panned once, when it starts, from the main camera
//    (full volume within kFullVolumeDistance, then falling with the distance).
//  - MuteAll(true) silences the voices playing now and every voice started while muted; the
//    voices keep running, so Stop and IsPlaying behave the same muted or not.
//  - The audio device failing to open never stops the game: the manager then runs on the
//    silent backend.
//  - Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene.h"

namespace bh {

class Engine;
class Resources;

// Mono 16-bit samples.
struct SoundClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // empty when only the length was asked for
    double seconds = 0;
    double Seconds() const { return seconds; }
};

// Builds a clip from a recipe: {"layers": [{"wave": "sine"|"square"|"triangle"|"saw"|"noise",
// "from": Hz, "to": Hz, "start": s, "seconds": s, "volume": 0..1, "attack": s, "decay": rate,
// "vibrato": [Hz, depth Hz]}, ...]}. Missing fields take defaults; a recipe without layers
// gives an empty clip. Returns an error message in `error` for a malformed recipe. Without
// samples only the recipe is checked and the length computed.
SoundClip SynthesizeSound(const std::string& name, const nlohmann::json& recipe, int sampleRate,
                          std::string& error, bool withSamples = true);

class IAudioBackend {
  public:
    virtual ~IAudioBackend() = default;
    // False when the backend only needs the clips' lengths.
    virtual bool NeedsSamples() const { return true; }
    virtual void Load(const SoundClip& clip) = 0;
    // Starts a voice; returns its id (never 0) or 0 when nothing could play.
    virtual uint64_t Play(const std::string& name, float volume, float pan) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual bool IsPlaying(uint64_t voice) const = 0;
    virtual void SetMuted(bool muted) = 0;
};

// Plays nothing; a voice "plays" for its clip's length on the given clock (headless runs and
// the fallback when the device cannot open).
class SilentAudioBackend final : public IAudioBackend {
  public:
    explicit SilentAudioBackend(std::function<double()> now) : now_(std::move(now)) {}
    bool NeedsSamples() const override { return false; }
    void Load(const SoundClip& clip) override { lengths_[clip.name] = clip.Seconds(); }
    uint64_t Play(const std::string& name, float volume, float pan) override;
    void Stop(uint64_t voice) override { ends_.erase(voice); }
    bool IsPlaying(uint64_t voice) const override;
    void SetMuted(bool) override {}
    // The voices it still keeps: the ones playing, and at most those that ended since the last
    // Play (each Play forgets the ended ones, so a long run does not grow with every sound).
    size_t TrackedVoices() const { return ends_.size(); }

  private:
    std::function<double()> now_;
    std::unordered_map<std::string, double> lengths_;
    std::unordered_map<uint64_t, double> ends_;
    uint64_t next_ = 1;
};

class AudioManager {
  public:
    static constexpr float kFullVolumeDistance = 8;
    static constexpr int kSampleRate = 44100;

    AudioManager(Engine& engine, std::unique_ptr<IAudioBackend> backend);

    // Synthesises and loads every sound of the bank asset; returns the number loaded. Malformed
    // recipes are reported and skipped.
    size_t LoadBank(const Resources& resources, const std::string& asset = "sounds");
    void AddClip(const SoundClip& clip);
    bool HasSound(const std::string& name) const { return names_.count(name) != 0; }
    std::vector<std::string> SoundNames() const { return {names_.begin(), names_.end()}; }

    void Play(const std::string& name);
    void PlayAt(const std::string& name, GameObject& at);
    // Stops every voice of that name.
    void Stop(const std::string& name);
    // Stops every voice started at that object.
    void StopAt(GameObject& at);
    void StopAll();
    void MuteAll(bool mute);
    bool IsMuted() const { return muted_; }

    bool IsPlaying(const std::string& name) const;
    size_t PlayingCount() const;

    struct PlayRecord {
        std::string name;
        std::string at;  // the object's name; empty for 2D
        float volume = 1;
        float pan = 0;
    };
    // The latest plays, oldest first (at most kHistory).
    static constexpr size_t kHistory = 64;
    const std::vector<PlayRecord>& RecentPlays() const { return history_; }

  private:
    struct Voice {
        uint64_t id;
        std::string name;
        uint64_t atId = 0;  // the object's instance id (0: 2D)
    };
    void Start(const std::string& name, GameObject* at);
    void Prune() const;

    Engine& engine_;
    std::unique_ptr<IAudioBackend> backend_;
    std::set<std::string> names_;
    mutable std::vector<Voice> voices_;
    std::vector<PlayRecord> history_;
    std::set<std::string> warned_;
    bool muted_ = false;
};

}  // namespace bh
