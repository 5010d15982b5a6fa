// PlatformLeftSide, PlatformRightSide: the side platforms of a tower that exist only on wide
// screens: whenever enabled on a screen taller than 1.61 x its width, the object switches itself
// off. IsPlatformSeen records once the object's screen position lies inside the screen;
// IsSideOffScreen tells whether it lies left of or right of the screen (nothing calls them).
#pragma once

#include "platform/scene.h"

namespace bh {

class ICameraRig;
class TowerJumpMovingPlatform;

class PlatformSide : public Component {
  public:
    static constexpr float kTallScreen = 1.61f;

    Handle<TowerJumpMovingPlatform> movingPlatform;  // not read
    bool platformSeen = false;

    void Construct(Container& container) override;
    void OnEnable() override;
    void IsPlatformSeen();
    bool IsSideOffScreen() const;
    void UpdateXXX();

  private:
    ICameraRig* camera_ = nullptr;
};

class PlatformLeftSide : public PlatformSide {};
class PlatformRightSide : public PlatformSide {};

}  // namespace bh
