// The star row of a tower-jump level card: three stars lit for the stars the level earned.
//
// Plain widgets of the card (not components): a lit star takes its "on" sprite in white, an
// unlit one its "off" sprite in its own off colour. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace bh {

class Image;

struct StarItem {
    Image* starImage = nullptr;
    std::string starOnSprite = "Star";
    std::string starOffSprite = "Star";
    Color starOffColor{0.2f, 0.22f, 0.32f, 1};

    void EnableStar();
    void DisableStar();
};

struct StarItems {
    std::vector<StarItem> stars;

    // Star k (from 0) is lit when k < count.
    void UpdateStars(int count);
};

}  // namespace bh
