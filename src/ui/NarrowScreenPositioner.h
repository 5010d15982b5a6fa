// Moves the level-progress bar down on a narrow (tall) screen, once, when it is created: its
// anchored y becomes -130.
//
// Rules: main thread; acts once; needs the screen manager to tell a narrow screen.
#pragma once

#include "platform/scene.h"

namespace bh {

class RectTransform;

class NarrowScreenPositioner final : public Component {
  public:
    static constexpr float kNarrowY = -130;
    void Awake() override;

    Handle<RectTransform> levelProgress;
};

}  // namespace bh
