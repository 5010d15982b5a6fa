/*
 * Lowers the top edge of a layout rectangle to make room for a banner, and restores it. Start
 * picks the space for the screen's shape, ApplyTopBannerSpace turns it into offsets, and
 * ResetBannerSpace clears them before asking the ads controller whether to apply them again.
 */
#include "ads/BannerSpaceMaker.h"

#include "ads/ads_controller.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace bh {

void BannerSpaceMaker::Construct(Container& container) {
    container_ = &container;
}

void BannerSpaceMaker::Start() {
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    // A width of 0 would divide by zero. 2048 / 1536 is 1.33 and gets 140; 1920 / 1080 is 1.78 and
    // keeps 180.
    if (screen.width > 0 && float(screen.height) / float(screen.width) < 1.5f) {
        topBannerSpace = 140;
    }
}

void BannerSpaceMaker::SetVerticalOffsets(float bottom, float top) {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    // offsetMin.y = position.y - size.y * pivot.y, offsetMax.y = position.y + size.y * (1 -
    // pivot.y).
    const float height = top - bottom;
    // With bottom 0, top -180 and pivot 0.5, height is -180 and y is -90, which gives offsets 0
    // and -180.
    const float y = bottom + height * rect->Pivot().y;
    rect->SetSizeDelta({rect->SizeDelta().x, height});
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

void BannerSpaceMaker::ApplyTopBannerSpace() {
    if (GetEngine().GetInput().Screen().safeY > 0) {
        _safeAreaHeight = safeAreaHeight;
    }
    if (!_topBannerSpaceApplied) {
        SetVerticalOffsets(0, -(topBannerSpace + _safeAreaHeight));
    }
    _topBannerSpaceApplied = true;
}

void BannerSpaceMaker::ResetBannerSpace() {
    // Cleared first, or ApplyTopBannerSpace below would skip the offsets.
    _topBannerSpaceApplied = false;
    SetVerticalOffsets(0, 0);
    // The ads controller comes with the start-up flows, after the layout.
    IAdsController* ads = container_ ? container_->TryResolve<IAdsController>() : nullptr;
    if (ads && ads->EnableDoubleBanner()) {
        ApplyTopBannerSpace();
    }
}

}  // namespace bh
