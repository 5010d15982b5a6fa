// Puts the application's product name into a text label: when the component is created, every
// occurrence of `parameter` in the target's text is replaced with the operating system's product
// name. Without a bridge in the scene's container the text stays as it is.
//
// Rules: main thread; acts once.
#pragma once

#include <string>

#include "platform/scene.h"

namespace bh {

class Text;

class GameNameReplacer final : public Component {
  public:
    void Awake() override;

    Handle<Text> target;  // null: the Text on this object
    std::string parameter = "{game}";
};

}  // namespace bh
