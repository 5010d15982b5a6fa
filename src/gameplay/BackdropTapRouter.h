// Routes the taps on the full-screen backdrop to gameplay: every pointer-down that no UI element
// takes reaches the level state machine's tap routing and the game manager's backdrop click.
//
// Rules: with a UI backdrop (SetBackdrop) only the taps that hit no other UI element count;
// without one every pointer-down of the input counts. The level state machine sees the tap first,
// in the state from before the tap, and only while the game manager is in GamePlay, so the tap
// that starts a level from the main menu gives exactly one kick (the game manager's), even when
// the level was left in Run by a limit failure. The subscription to the input belongs to this
// component and ends with it.
#pragma once

#include "platform/event.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace bh {

class GameManager;
class GamePlayControl;
class GameplayBackdrop;

class BackdropTapRouter : public Component {
  public:
    void Construct(Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    void PointerDown(const PointerEvent& e);
    // Listens to the UI's full-screen backdrop instead of the raw input from now on.
    void SetBackdrop(GameplayBackdrop& backdrop);

  private:
    GameManager* gameManager_ = nullptr;
    GamePlayControl* gamePlay_ = nullptr;
    void Listen();
    ScopedConnection pointer_;
    Handle<GameplayBackdrop> backdrop_;
};

}  // namespace bh
