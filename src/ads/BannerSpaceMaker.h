// BannerSpaceMaker: keeps room for a top banner on a rectangle of the layout: 180 layout units
// (140 on a screen less than 1.5 times as tall as wide), plus the editor's safe-area height on
// a device whose safe area starts above the screen's bottom edge.
//
// Rules: ApplyTopBannerSpace applies the space once until ResetBannerSpace clears it; the reset
// applies it again only while the ads controller asks for a double banner (it never does), and
// nothing in the game calls the reset.
#pragma once

#include "platform/scene.h"

namespace bh {

class Container;

class BannerSpaceMaker final : public Component {
  public:
    float topBannerSpace = 180;
    float safeAreaHeight = 0;  // set in the layout

    void Construct(Container& container) override;
    void Start() override;

    void ApplyTopBannerSpace();
    void ResetBannerSpace();
    bool TopBannerSpaceApplied() const { return _topBannerSpaceApplied; }

  private:
    // Sets the rectangle's lower and upper offsets from its anchors, keeping the horizontal ones.
    void SetVerticalOffsets(float bottom, float top);

    Container* container_ = nullptr;
    bool _topBannerSpaceApplied = false;
    float _safeAreaHeight = 0;
};

}  // namespace bh
