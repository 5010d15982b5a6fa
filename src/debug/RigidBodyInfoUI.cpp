/*
 * Turns a rigid body's current motion into three lines of text each frame and hands them to a
 * label.
 */
#include "debug/RigidBodyInfoUI.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/physics.h"
#include "platform/ui.h"

namespace bh {

float RigidBodyInfoUI::NormalizeAndClapAngle(float angle) {
    // fmod keeps the sign, so -450 gives -90 and one pass of the loop makes it 270.
    float a = std::fmod(angle, 360.0f);
    while (a < 0) {
        a += 360.0f;
    }
    return a == 0 ? 0.0f : a;  // a body not rotated reads 0, not -0
}

std::string RigidBodyInfoUI::Describe(const Rigidbody& rb) {
    const float z = rb.Rotation().EulerAngles().z;
    return fmt::format("avZ:{}\nnaZ:{}\nvY:{}", rb.AngularVelocity().z, NormalizeAndClapAngle(-z),
                       rb.Velocity().y);
}

void RigidBodyInfoUI::Update() {
    if (label && body.Get()) {
        label->SetText(Describe(*body.Get()));
    }
}

}  // namespace bh
