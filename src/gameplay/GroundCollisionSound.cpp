/*
 * Plays a landing sound through an optional audio manager, with the public collided flag as the
 * latch against repeats.
 */
#include "gameplay/GroundCollisionSound.h"

#include "platform/audio.h"
#include "platform/container.h"
#include "platform/physics.h"

namespace bh {

void GroundCollisionSound::Construct(Container& container) {
    audio_ = container.TryResolve<AudioManager>();
}

void GroundCollisionSound::OnCollisionEnter(const Collision& collision) {
    if (collided || !collision.gameObject || collision.gameObject->Layer() != Layers::Ground) {
        return;
    }
    // Latched even without an audio manager, before any sound is requested.
    collided = true;
    if (audio_) {
        audio_->PlayAt(soundName, gameObject());
    }
}

}  // namespace bh
