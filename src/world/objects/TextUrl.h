// TextUrl: a text label that opens the address it shows when clicked. The label is the Text on the
// same object, taken when the component is created.
//
// Rules: only http and https addresses are opened (the operating system's bridge refuses the
// rest with an error); nothing happens without a label or a bridge.
#pragma once

#include "platform/clickable.h"
#include "platform/scene.h"
#include "platform/ui_event_system.h"

namespace bh {

class IOperatingSystemBridge;
class Text;

class TextUrl : public Component, public IPointerClickHandler, public IClickable {
  public:
    Handle<Text> label;

    void Construct(Container& container) override;
    void Awake() override;
    void OnPointerClick(const PointerEventData& e) override { OnClick(); }
    void OnClick() override;

  private:
    IOperatingSystemBridge* os_ = nullptr;
};

}  // namespace bh
