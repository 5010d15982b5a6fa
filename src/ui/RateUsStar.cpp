/*
 * A tap only reports the star to its window; sprite and colour change together in SelectStar and
 * UnselectStar.
 */
#include "ui/RateUsStar.h"

#include "platform/ui.h"
#include "ui/RateUsScreen.h"

namespace bh {

void RateUsStar::Awake() {
    if (Image* i = image.Get()) {
        // Must be read before SelectStar paints the image white, because UnselectStar puts this
        // colour back.
        defaultColor = i->GetColor();
    }
    if (Button* b = starButton.Get()) {
        connections_ += b->onClick.Add([this] {
            if (IsActiveAndEnabled()) {
                OnStarClick();
            }
        });
    }
}

void RateUsStar::OnStarClick() {
    if (RateUsScreen* screen = rateUsScreen.Get()) {
        screen->SelectStar(this);
    }
}

void RateUsStar::SelectStar() {
    selected_ = true;
    if (Image* i = image.Get()) {
        i->SetSprite(starOn);
        i->SetColor(Color::White());
    }
}

void RateUsStar::UnselectStar() {
    selected_ = false;
    if (Image* i = image.Get()) {
        i->SetSprite(starOff);
        i->SetColor(defaultColor);
    }
}

}  // namespace bh
