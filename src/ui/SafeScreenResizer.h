// Fits a screen's root to a notched display once, when it starts: the bottom offset of
// `screenRoot` becomes the height of the band that the safe area leaves free at the top of the
// screen (in canvas units); its horizontal offsets stay.
//
// Rules: main thread; acts once.
#pragma once

#include "platform/scene.h"

namespace bh {

class RectTransform;

class SafeScreenResizer final : public Component {
  public:
    void Start() override;

    Handle<RectTransform> screenRoot;  // null: this object's
};

}  // namespace bh
