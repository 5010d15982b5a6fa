/*
 * Trigger counterpart of the collision sound: the entering collider's object supplies the layer,
 * and collided latches the first match.
 */
#include "gameplay/GroundTriggerSound.h"

#include "platform/audio.h"
#include "platform/container.h"
#include "platform/physics.h"

namespace bh {

void GroundTriggerSound::Construct(Container& container) {
    audio_ = container.TryResolve<AudioManager>();
}

void GroundTriggerSound::OnTriggerEnter(Collider& other) {
    if (collided || other.gameObject().Layer() != Layers::Ground) {
        return;
    }
    // Set only after the layer test, so other objects passing through do not use up the sound.
    collided = true;
    if (audio_) {
        audio_->PlayAt(soundName, gameObject());
    }
}

}  // namespace bh
