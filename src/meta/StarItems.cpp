/*
 * Draws a star row by giving each star its lit or its unlit sprite and tint.
 */
#include "meta/StarItems.h"

#include "platform/ui.h"

namespace bh {

void StarItem::EnableStar() {
    if (starImage) {
        starImage->SetSprite(starOnSprite);
        starImage->SetColor(Color::White());
    }
}

void StarItem::DisableStar() {
    if (starImage) {
        starImage->SetSprite(starOffSprite);
        starImage->SetColor(starOffColor);
    }
}

// Every star is set on each call, so a smaller count also puts lit ones out.
void StarItems::UpdateStars(int count) {
    for (size_t k = 0; k < stars.size(); ++k) {
        if (int(k) < count) {
            stars[k].EnableStar();
        } else {
            stars[k].DisableStar();
        }
    }
}

}  // namespace bh
