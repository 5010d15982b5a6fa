// WashingMachine: a washing machine the bottle can ride on its drum. A contact shows the running
// drum (`washingOn`, hiding `washingOff`) and makes the bottle its child; the end of the contact
// shows the still drum again and lets the bottle go. It has no motion and no sound of its own.
#pragma once

#include "platform/scene.h"

namespace bh {

class WashingMachine : public Component {
  public:
    Transform* thisTransform = nullptr;
    Handle<GameObject> washingOn;
    Handle<GameObject> washingOff;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
};

}  // namespace bh
