/*
 * Looks the audio manager up once at construction and stays silent without one; the tag check
 * keeps contacts with other objects quiet.
 */
#include "gameplay/ColliderSound.h"

#include "platform/audio.h"
#include "platform/container.h"
#include "platform/physics.h"

namespace bh {

void ColliderSound::Construct(Container& container) {
    audio_ = container.TryResolve<AudioManager>();
}

void ColliderSound::OnCollisionEnter(const Collision& collision) {
    if (audio_ && collision.gameObject && collision.gameObject->CompareTag("Player")) {
        audio_->Play(soundOnCollide);
    }
}

}  // namespace bh
