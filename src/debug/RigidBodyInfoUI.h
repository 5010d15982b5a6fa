// RigidBodyInfoUI: a read-out of a rigid body's spin about Z, its angle and its vertical speed,
// written into a label every frame while the read-out is active.
//
// Rules: main thread. The text is "avZ:" + angular velocity about Z (radians per second) + "\n"
// + "naZ:" + the negated Z angle brought into [0, 360) + "\n" + "vY:" + the vertical speed, in
// the shortest form that reads back the same number. Nothing happens when it starts; without a
// body or a label a frame does nothing.
#pragma once

#include <string>

#include "platform/scene.h"

namespace bh {

class Rigidbody;
class Text;

class RigidBodyInfoUI final : public Component {
  public:
    Text* label = nullptr;
    Handle<Rigidbody> body;

    void Update() override;

    // The remainder of angle / 360 with the angle's sign, plus 360 while it is negative.
    static float NormalizeAndClapAngle(float angle);
    static std::string Describe(const Rigidbody& body);
};

}  // namespace bh
