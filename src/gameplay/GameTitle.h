// GameTitle: the 3D title sign at the start of a level, with its tower-jump and endless badges.
//
// Rules:
//  - Show: the sign's colour opaque white, its tween rewound, local y 5.6 (x and z kept), the
//    badge of the current mode on (tower jump or endless), the other off.
//  - Hide: the tween restarts (the sign's leaving animation); both badges off.
//  - HideImmediate: the sign's colour transparent white.
//  - SetLogoPositionForTowerJump(p): local position (p.x, p.y, -0.5).
//  - Instance is the last one created (cleared when it is destroyed).
#pragma once

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween_component.h"
#include "world/WorldSeams.h"

namespace bh {

class GameTitle : public Component, public ILevelTitle {
  public:
    static constexpr float kLogoHeight = 5.6f;

    Handle<GameObject> towerJumpMode;
    Handle<GameObject> endlessMode;
    Handle<TweenComponent> thisAnimation;
    Handle<MeshRenderer> spriteRenderer;

    static GameTitle* Instance() { return instance_; }

    void Awake() override { instance_ = this; }
    void OnDestroy() override;

    void Show() override;
    void Hide();
    void HideImmediate();
    void SetLogoPosition();
    void SetLogoPositionForTowerJump(const Vector3& newPos) override;

  private:
    void SetBadges(bool towerJump, bool endless);
    void SetSpriteColor(const Color& c);
    static inline GameTitle* instance_ = nullptr;
};

}  // namespace bh
