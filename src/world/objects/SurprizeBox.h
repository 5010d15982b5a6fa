// SurprizeBox: a gift box of the rooms; it only holds its cover and does nothing.
#pragma once

#include "platform/scene.h"

namespace bh {

class SurprizeBox : public Component {
  public:
    Handle<GameObject> BoxCover;
};

}  // namespace bh
