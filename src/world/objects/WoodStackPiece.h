// WoodStackPiece: one log of a WoodStack; a contact of the bottle collapses the stack.
#pragma once

#include "platform/scene.h"

namespace bh {

struct Collision;
class WoodStack;

class WoodStackPiece : public Component {
  public:
    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    Handle<WoodStack> stack_;
};

}  // namespace bh
