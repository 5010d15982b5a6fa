/*
 * Switches the level's title sign between its shown and hidden looks. Each part is fetched through
 * its handle when needed and skipped if that yields null, so a sign lacking a tween or badge still
 * works.
 */
#include "gameplay/GameTitle.h"

#include "gameplay/GameManager.h"

namespace bh {

void GameTitle::OnDestroy() {
    // A newer sign may have overwritten the pointer in Awake, and destroying the older one must
    // not clear it.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void GameTitle::SetSpriteColor(const Color& c) {
    if (MeshRenderer* sprite = spriteRenderer.Get()) {
        sprite->GetMaterial().SetMainColor(c);
    }
}

void GameTitle::SetBadges(bool towerJump, bool endless) {
    if (GameObject* badge = towerJumpMode.Get()) {
        badge->SetActive(towerJump);
    }
    if (GameObject* badge = endlessMode.Get()) {
        badge->SetActive(endless);
    }
}

void GameTitle::Show() {
    // Undoes the zero alpha that HideImmediate leaves, which the rewind is not relied on to
    // restore.
    SetSpriteColor(Color::White());
    if (TweenComponent* tween = thisAnimation.Get()) {
        tween->Rewind();
    }
    SetLogoPosition();
    const GameMode mode = GameManager::CurrentGameMode();
    SetBadges(mode == GameMode::TowerJump, mode == GameMode::Endless);
}

void GameTitle::Hide() {
    if (TweenComponent* tween = thisAnimation.Get()) {
        tween->Restart();
    }
    SetBadges(false, false);
}

void GameTitle::HideImmediate() {
    SetSpriteColor(Color(1, 1, 1, 0));
}

void GameTitle::SetLogoPosition() {
    Vector3 p = transform().LocalPosition();
    p.y = kLogoHeight;
    transform().SetLocalPosition(p);
}

void GameTitle::SetLogoPositionForTowerJump(const Vector3& newPos) {
    transform().SetLocalPosition({newPos.x, newPos.y, -0.5f});
}

}  // namespace bh
