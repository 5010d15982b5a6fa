/*
 * The trigger callbacks store handles to the bottle and its body, and FixedUpdate uses them to
 * push until the factor turns negative or the bottle leaves. Once tracking is dropped, it takes a
 * new trigger entry to resume it. The sound is independent of tracking: Update starts it once per
 * enable, and OnDisable stops it and re-arms the flag.
 */
#include "world/objects/DeskFanBlow.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace bh {

// Only x counts, not height. With the fan at x 10 and maxDistance 2, a bottle at 11 gives 0.5 and
// one at 12.5 gives -0.25. maxDistance must not be 0.
float DeskFanBlow::PushFactor(float bottleX) const {
    return 1.0f - (bottleX - transform().Position().x) / maxDistance;
}

void DeskFanBlow::OnEnable() {
    if (ParticleSystem* p = windBlowParticles.Get()) {
        p->Play();
    }
}

void DeskFanBlow::OnDisable() {
    if (audio_) {
        audio_->StopAt(gameObject());
    }
    soundPlaying_ = false;
    if (ParticleSystem* p = windBlowParticles.Get()) {
        p->Stop();
    }
}

void DeskFanBlow::Update() {
    if (GameManager::GameStarted && !soundPlaying_) {
        soundPlaying_ = true;
        PlaySoundAtProp("ventilator");
    }
}

void DeskFanBlow::FixedUpdate() {
    GameObject* bottle = trackingBottle_.Get();
    Rigidbody* body = bodyBottle_.Get();
    if (!bottle || !body) {
        return;
    }
    const float k = PushFactor(bottle->transform().Position().x);
    if (k < 0) {
        Log::Info("Lost tracking bottle for power {}", k);
        trackingBottle_.Reset();
        bodyBottle_.Reset();
        return;
    }
    // With blowPower 10, a factor of 0.5 gives an acceleration of 5, and a factor of 1.3 is cut to
    // 1 and gives 10.
    body->AddForce({blowPower * std::min(k, 1.0f), 0, 0}, ForceMode::Acceleration);
}

void DeskFanBlow::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) {
        return;
    }
    Log::Info("Fan catched player bottle...");
    trackingBottle_ = &other.gameObject();
    bodyBottle_ = other.attachedRigidbody();
    // A collider without an attached body falls back to a search up the hierarchy; if that finds
    // none either, FixedUpdate applies no push.
    if (!bodyBottle_) {
        bodyBottle_ = other.gameObject().GetComponentInParent<Rigidbody>();
    }
}

void DeskFanBlow::OnTriggerExit(Collider& other) {
    Log::Info("Exit from trigger: {}", other.gameObject().Name());
    if (IsPlayer(other)) {
        Log::Info("Fan released player bottle...");
        trackingBottle_.Reset();
        bodyBottle_.Reset();
    }
}

}  // namespace bh
