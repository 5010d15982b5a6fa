// PlaceholderWindow: a window of a screen that comes in a later update and the waiting overlay:
// it says what it is, and Back closes it.
//
// Rules: on the stack, Back is the screen manager's GoBack; outside it (closesItself) Back hides
// the window directly.
#pragma once

#include "ui/WindowUI.h"

namespace bh {

class PlaceholderWindow : public WindowUI {
  public:
    bool closesItself = false;
    void OnBackClick();
};

}  // namespace bh
