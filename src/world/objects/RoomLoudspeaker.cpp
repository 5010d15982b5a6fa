/*
 * A player contact drives two independent outputs, the animator and the game manager; either may
 * be missing without stopping the other.
 */
#include "world/objects/RoomLoudspeaker.h"

#include "gameplay/GameManager.h"
#include "platform/container.h"

namespace bh {

void RoomLoudspeaker::Construct(Container& container) {
    RoomProp::Construct(container);
    manager_ = container.TryResolve<GameManager>();
}

void RoomLoudspeaker::Awake() {
    if (!animator) {
        animator = GetComponent<Animator>();
    }
}

void RoomLoudspeaker::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    if (Animator* a = animator.Get()) {
        a->SetTrigger("Loudspeaker");
    }
    // The global instance stands in when injection found no manager or never took place.
    if (GameManager* manager = manager_ ? manager_ : GameManager::Instance()) {
        manager->PlayLoudspeaker();
    }
}

}  // namespace bh
