// BottleTweaks: the tuning panel of the bottle's flight. Five sliders set the bottle's gravity,
// the first kick's horizontal and vertical speed, the flip speed and the overshoot; the panel
// also shows the bottle's spin, angle and vertical speed. It starts hidden; the debug console
// shows and hides it and lists the same sliders and the read-out.
//
// Rules: main thread. Slider values reach the bottle only while the panel is shown, so a hidden
// panel never changes the bottle (at start-up or when the console moves a slider). Show, in this
// order: the sliders read their stored values (once), the panel is shown, the first kick's
// factor becomes 1, the bottle takes the gravity slider's value and the kick sliders' vector,
// and the flip-speed and overshoot sliders' values become the bottle's own (their positions and
// texts stay). Hide hides the panel; the bottle keeps what it has. A gravity of zero or less (or
// not a number) is refused with a warning naming its preference key, and the bottle keeps its
// own. The console's table lives as long as the panel.
#pragma once

#include "platform/event.h"
#include "platform/scene.h"

namespace bh {

class BottleControl;
class DebugConsole;
class TweakableFloat;
class RigidBodyInfoUI;

class BottleTweaks final : public Component {
  public:
    TweakableFloat* gravity = nullptr;
    TweakableFloat* horizontalSpeed = nullptr;
    TweakableFloat* verticalSpeed = nullptr;
    TweakableFloat* speedFlip = nullptr;
    TweakableFloat* overshootKoeff = nullptr;
    Handle<BottleControl> bottle;
    GameObject* rootView = nullptr;
    RigidBodyInfoUI* info = nullptr;  // the read-out the console shows too

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    bool IsShown() const;

  private:
    void ApplyGravity(float value);
    void ApplyKickVector();
    void RegisterConsoleOptions();

    DebugConsole* console_ = nullptr;
    ConnectionBag subscriptions_;
    ScopedConnection consoleTable_;
};

}  // namespace bh
