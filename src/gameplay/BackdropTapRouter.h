// Routes the taps on the full-screen backdrop to gameplay: every pointer-down that no UI element
// takes reaches the level state machine's tap routing and the game manager's backdrop click.
//
// Rules: the level state machine sees the tap first, in the state from before the tap, so the
// tap that starts a level from the main menu gives exactly one kick (the game manager's). The
// subscription to the input belongs to this component and ends with it.
#pragma once

#include "platform/event.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace bh {

class GameManager;
class GamePlayControl;

class BackdropTapRouter : public Component {
  public:
    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    void PointerDown(const PointerEvent& e);

  private:
    GameManager* gameManager_ = nullptr;
    GamePlayControl* gamePlay_ = nullptr;
    ScopedConnection pointer_;
};

}  // namespace bh
