/*
 * Keeps the audio manager's mute in step with the sound setting: each trigger ends in Apply, which
 * reads the setting afresh. Construct has to run before Awake, which subscribes only if the data
 * service was found.
 */
#include "gameplay/MuteController.h"

#include "data/game_data_service.h"
#include "platform/audio.h"
#include "platform/container.h"

namespace bh {

void MuteController::Construct(Container& container) {
    gameData_ = container.TryResolve<IGameDataService>();
    audio_ = container.TryResolve<AudioManager>();
}

void MuteController::Awake() {
    instance_ = this;
    if (gameData_) {
        connection_ = gameData_->GameSettingsService().OnSoundStateChanged().Add(
            [this](bool on) { UpdateMute(on); });
    }
}

void MuteController::OnDestroy() {
    connection_.Disconnect();
    // A newer controller may have taken the pointer in its own Awake, so an older one must not
    // clear it.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void MuteController::UpdateMute(bool) {
    Apply();
}

void MuteController::RestoreMuteState() {
    Apply();
}

void MuteController::Apply() {
    if (!gameData_ || !audio_) {
        return;
    }
    audio_->MuteAll(!gameData_->GameSettingsService().SoundIsOn());
}

}  // namespace bh
