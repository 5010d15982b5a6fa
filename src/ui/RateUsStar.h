// One star of the rate-us window: a button whose tap selects it in its window (and every star
// before it). Selected it shows starOn in white, unselected starOff in the colour its image had
// when the star was created.
//
// Rules: main thread; the tap reaches the window only while this component is enabled.
#pragma once

#include <string>

#include "platform/event.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

class Button;
class Image;
class RateUsScreen;

class RateUsStar final : public Component {
  public:
    void Awake() override;
    void OnDestroy() override { connections_.Clear(); }

    void SelectStar();
    void UnselectStar();
    void OnStarClick();
    bool IsSelected() const { return selected_; }

    Handle<Button> starButton;
    Handle<RateUsScreen> rateUsScreen;
    Handle<Image> image;
    std::string starOff = "Star";
    std::string starOn = "Star";
    Color defaultColor = Color::White();

  private:
    bool selected_ = false;
    ConnectionBag connections_;
};

}  // namespace bh
