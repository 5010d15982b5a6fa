// MuteController: applies the sound setting to the audio manager.
//
// Rules: UpdateMute ignores its argument and reads IGameSettingsService::SoundIsOn (on: unmute
// everything, off: mute everything); it runs on every OnSoundStateChanged (subscribed when
// created, dropped when destroyed) and is called by the ads controller after ads.
// RestoreMuteState does the same when the component starts. Instance: the last one created.
#pragma once

#include "platform/event.h"
#include "platform/scene.h"

namespace bh {

class AudioManager;
class IGameDataService;

class MuteController : public Component {
  public:
    static MuteController* Instance() { return instance_; }

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override { RestoreMuteState(); }
    void OnDestroy() override;

    void UpdateMute(bool soundIsOn);
    void RestoreMuteState();

  private:
    void Apply();
    IGameDataService* gameData_ = nullptr;
    AudioManager* audio_ = nullptr;
    ScopedConnection connection_;
    static inline MuteController* instance_ = nullptr;
};

}  // namespace bh
