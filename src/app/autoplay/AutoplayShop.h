// The bot in the bottle shop: from the main menu, when its gems cover a random unlock of the
// first gem page, it opens the shop, buys a random skin, selects the new skin by tapping its tile
// (so the next levels are played with it) and goes back. Each purchase is written to the event
// log as "bot_shop" with the skin, its price and the gems left.
//
// Rules: only clicks by path, a moment after each window appears; one visit per stay in the main
// menu. Main thread only.
#pragma once

#include <string>

#include "app/autoplay/AutoplayMenuVisit.h"

namespace bh {

class AutoplayShopHandler final : public IAutoplayHandler {
  public:
    const char* Name() const override { return "shop"; }
    bool Handle(AutoplayBot& bot) override;

  private:
    AutoplayMenuVisit visit_;
    int bought_ = -1;  // the skin bought in this visit, to be selected
};

}  // namespace bh
