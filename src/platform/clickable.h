// What a click on a UI element does. Widgets implement it; headless scripts and the bot click
// elements by scene path through it.
#pragma once

namespace bh {

class IClickable {
  public:
    virtual ~IClickable() = default;
    // False while the element ignores clicks (not interactable).
    virtual bool IsClickable() const { return true; }
    virtual void OnClick() = 0;
};

}  // namespace bh
