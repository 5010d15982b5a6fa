/*
 * Turns JSON recipes into mono 16-bit clips, hands them to a backend, and tracks the voices that
 * the backend starts. LoadBank synthesises the recipes and passes the good ones to AddClip, which
 * both loads the backend and records the name that Start checks, so a sound must be added before
 * it can play. Play and PlayAt share Start, which works out volume and pan and keeps the voice id
 * for the stop calls. A voice that ends by itself stays listed until Prune asks the backend about
 * it or a stop call removes it.
 */
#include "platform/audio.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace bh {

namespace {

// Gives one sample in -1..1 for a phase counted in cycles, of which just the fraction matters. The
// triangle, for example, goes from -1 at 0 through 0 at 0.25 to 1 at 0.5 and back. A kind not
// matched here falls through to the sine.
float Wave(const std::string& kind, double phase, uint32_t& noise) {
    double f = phase - std::floor(phase);
    if (kind == "square") {
        return f < 0.5 ? 1.0f : -1.0f;
    }
    if (kind == "triangle") {
        return float(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    }
    if (kind == "saw") {
        return float(2 * f - 1);
    }
    if (kind == "noise") {
        // Noise ignores the phase and advances the caller's state by one xorshift step per sample.
        // The state must not be zero, since zero would stay zero. The low 16 bits, 0..65535, are
        // then scaled to -1..1.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return float(noise & 0xffff) / 32767.5f - 1.0f;
    }
    return float(std::sin(2 * Mathf::PI * f));
}

}  // namespace

// Callers must check `error` before using the clip: after a bad layer it may already carry the
// length of the layers before it. A field of the wrong JSON type is not reported through `error`;
// value() throws, and LoadBank catches that.
SoundClip SynthesizeSound(const std::string& name, const nlohmann::json& recipe, int sampleRate,
                          std::string& error, bool withSamples) {
    SoundClip clip;
    clip.name = name;
    clip.sampleRate = sampleRate;
    error.clear();
    if (!recipe.is_object() || !recipe.contains("layers") || !recipe["layers"].is_array()) {
        error = "sound '" + name + "': needs a 'layers' array";
        return clip;
    }
    static const std::set<std::string> kWaves = {"sine", "square", "triangle", "saw", "noise"};
    std::vector<float> mix;
    size_t index = 0;
    for (const auto& layer : recipe["layers"]) {
        std::string where = "sound '" + name + "': layers[" + std::to_string(index++) + "]";
        if (!layer.is_object()) {
            error = where + " must be an object";
            return clip;
        }
        std::string wave = layer.value("wave", "sine");
        if (!kWaves.count(wave)) {
            error = where + ": 'wave' must be sine, square, triangle, saw or noise";
            return clip;
        }
        // Without 'to' the sweep ends where it starts, so the pitch stays constant.
        double from = layer.value("from", 440.0), to = layer.value("to", from);
        double start = layer.value("start", 0.0), seconds = layer.value("seconds", 0.2);
        double volume = layer.value("volume", 0.5), attack = layer.value("attack", 0.005);
        double decay = layer.value("decay", 4.0);
        double vibRate = 0, vibDepth = 0;
        if (layer.contains("vibrato")) {
            const auto& v = layer["vibrato"];
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
                error = where + ": 'vibrato' must be [rate Hz, depth Hz]";
                return clip;
            }
            vibRate = v[0].get<double>();
            vibDepth = v[1].get<double>();
        }
        // Written as a negated comparison so that a NaN is rejected too.
        if (!(std::fabs(volume) <= 4)) {
            error = where + ": 'volume' must be within -4..4";
            return clip;
        }
        if (seconds <= 0 || seconds > 10 || start < 0 || start > 10 || from <= 0 || to <= 0) {
            error =
                where + ": 'seconds' and 'start' must be within 0..10 s, 'from' and 'to' positive";
            return clip;
        }
        // Times become whole samples, rounded down. At 44100 Hz a start of 0.5 s and a length of
        // 0.25 s give first 22050 and count 11025, so the clip lasts at least 33075 / 44100 = 0.75
        // s. This comes before the withSamples check so that both modes report the same length.
        size_t first = size_t(start * sampleRate);
        size_t count = size_t(seconds * sampleRate);
        clip.seconds = std::max(clip.seconds, double(first + count) / sampleRate);
        if (!withSamples) {
            continue;
        }
        if (mix.size() < first + count) {
            mix.resize(first + count, 0.0f);
        }
        // The phase is summed sample by sample instead of computed from t, so a changing frequency
        // bends the wave without jumps.
        double phase = 0;
        uint32_t noise = 0x9E3779B9u ^ uint32_t(index);
        for (size_t i = 0; i < count; ++i) {
            double t = double(i) / sampleRate;
            // Runs from 0 towards 1 over the layer; a sweep from 880 to 220 Hz is at 440 Hz when u
            // is 0.5.
            double u = t / seconds;
            // Exponential sweep from `from` to `to` over the layer.
            double freq = from * std::pow(to / from, u);
            if (vibRate > 0) {
                freq += vibDepth * std::sin(2 * Mathf::PI * vibRate * t);
            }
            // Deep vibrato can push the frequency to zero or below; the floor of 1 Hz keeps the
            // phase moving forward.
            phase += std::max(freq, 1.0) / sampleRate;
            double env = attack > 0 ? std::min(1.0, t / attack) : 1.0;
            env *= std::exp(-decay * t);
            // A short fade at the end avoids a click.
            env *= std::min(1.0, (seconds - t) / 0.004);
            mix[first + i] += float(volume * env) * Wave(wave, phase, noise);
        }
    }
    clip.samples.reserve(mix.size());
    for (float s : mix) {
        // Overlapping layers add up and may pass 1, so the sum is clamped before the conversion to
        // 16 bits. Full scale is 32000, and a mix value of 0.5 becomes 16000.
        clip.samples.push_back(int16_t(std::lround(Mathf::Clamp(s, -1.0f, 1.0f) * 32000.0f)));
    }
    return clip;
}

uint64_t SilentAudioBackend::Play(const std::string& name, float, float) {
    auto it = lengths_.find(name);
    if (it == lengths_.end()) {
        return 0;
    }
    const double now = now_();
    // The clock is read once, so ended voices are dropped and the new end time is set against the
    // same moment.
    std::erase_if(ends_, [now](const auto& voice) { return now >= voice.second; });
    uint64_t id = next_++;
    ends_[id] = now + it->second;
    return id;
}

// Compares times without erasing anything: an ended voice may still have an entry but already
// counts as not playing.
bool SilentAudioBackend::IsPlaying(uint64_t voice) const {
    auto it = ends_.find(voice);
    return it != ends_.end() && now_() < it->second;
}

AudioManager::AudioManager(Engine& engine, std::unique_ptr<IAudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    BH_ASSERT(backend_ != nullptr, "the audio manager needs a backend");
}

size_t AudioManager::LoadBank(const Resources& resources, const std::string& asset) {
    auto bank = resources.LoadJson(asset);
    if (!bank) {
        Log::Warning("sound bank '{}' is missing; the game plays no sounds", asset);
        return 0;
    }
    if (!bank->is_object()) {
        Log::Error("sound bank '{}': must be an object of sound name to recipe", asset);
        return 0;
    }
    size_t loaded = 0;
    for (const auto& [name, recipe] : bank->items()) {
        std::string error;
        SoundClip clip;
        // A wrongly typed field throws out of the synthesis; catching it per sound lets the rest
        // of the bank still load.
        try {
            clip = SynthesizeSound(name, recipe, kSampleRate, error, backend_->NeedsSamples());
        } catch (const nlohmann::json::exception&) {
            error = "sound '" + name + "': every field of a layer must be a number (wave: a name)";
        }
        if (!error.empty()) {
            Log::Error("sound bank '{}': {}", asset, error);
            continue;
        }
        AddClip(clip);
        ++loaded;
    }
    return loaded;
}

void AudioManager::AddClip(const SoundClip& clip) {
    backend_->Load(clip);
    names_.insert(clip.name);
}

void AudioManager::Play(const std::string& name) {
    Start(name, nullptr);
}

void AudioManager::PlayAt(const std::string& name, GameObject& at) {
    Start(name, &at);
}

void AudioManager::Start(const std::string& name, GameObject* at) {
    if (!HasSound(name)) {
        // insert reports true just the first time a name is added, which limits the warning to
        // once per name.
        if (warned_.insert(name).second) {
            Log::Warning("sound '{}' is not in the sound bank", name);
        }
        return;
    }
    float volume = 1, pan = 0;
    if (at) {
        // Without a main camera the sound keeps full volume and centre pan, as a 2D one does.
        if (Camera* camera = Camera::Main(engine_.GetScene())) {
            Vector3 offset = at->transform().Position() - camera->transform().Position();
            float d = offset.Magnitude();
            // With a full-volume distance of 8, an object 16 away plays at 0.5. The pan uses the
            // offset along the camera's right axis: 4 to the right gives 4 / 8 * 0.7 = 0.35, and
            // the limit is 0.7 to either side.
            volume = d <= kFullVolumeDistance ? 1.0f : kFullVolumeDistance / d;
            pan = Mathf::Clamp(
                      Vector3::Dot(offset, camera->transform().Right()) / kFullVolumeDistance,
                      -1.0f, 1.0f) *
                  0.7f;
        }
    }
    // Clearing ended voices at each start keeps the list from growing when nobody asks what is
    // playing.
    Prune();
    uint64_t id = backend_->Play(name, volume, pan);
    // Id 0 means that no voice started, so there is nothing to track, but the request still goes
    // into the history below.
    if (id != 0) {
        voices_.push_back({id, name, at ? at->InstanceId() : 0});
    }
    if (history_.size() >= kHistory) {
        history_.erase(history_.begin());
    }
    history_.push_back({name, at ? at->Name() : "", volume, pan});
}

void AudioManager::Stop(const std::string& name) {
    // The predicate also stops the voice; erase_if calls it once per element, so each match is
    // stopped once.
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.name != name) {
            return false;
        }
        backend_->Stop(v.id);
        return true;
    });
}

void AudioManager::StopAt(GameObject& at) {
    // Voices hold the instance id, not a pointer, so they stay valid to compare after their object
    // is gone.
    const uint64_t id = at.InstanceId();
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.atId != id) {
            return false;
        }
        backend_->Stop(v.id);
        return true;
    });
}

void AudioManager::StopAll() {
    for (const Voice& v : voices_) {
        backend_->Stop(v.id);
    }
    voices_.clear();
}

void AudioManager::MuteAll(bool mute) {
    muted_ = mute;
    backend_->SetMuted(mute);
}

// Const because the queries call it too; that is why voices_ is mutable.
void AudioManager::Prune() const {
    std::erase_if(voices_, [&](const Voice& v) { return !backend_->IsPlaying(v.id); });
}

bool AudioManager::IsPlaying(const std::string& name) const {
    Prune();
    for (const Voice& v : voices_) {
        if (v.name == name) {
            return true;
        }
    }
    return false;
}

size_t AudioManager::PlayingCount() const {
    Prune();
    return voices_.size();
}

}  // namespace bh
