/*
 * Both helpers give TweenManager a getter and a setter working on the target's Transform. The
 * lambdas capture that Transform as a raw pointer, so a tween must not outlive its target, which
 * is passed along as the tween's owner.
 */
#include "world/objects/PropTweens.h"

#include <memory>

namespace bh {

Tween LocalScaleZ(TweenManager& tweens, GameObject& target, float z, float duration) {
    Transform* t = &target.transform();
    return tweens.Value<float>(
        target, [t] { return t->LocalScale().z; },
        [t](float v) {
            // Reads the whole scale again at each step, so x and y changes made meanwhile survive.
            Vector3 s = t->LocalScale();
            s.z = v;
            t->SetLocalScale(s);
        },
        z, duration);
}

Tween LocalAngle(TweenManager& tweens, GameObject& target, int axis, float degrees,
                 float duration) {
    Transform* t = &target.transform();
    // The angle is kept by the tween itself: Euler angles read back from a quaternion may jump.
    float Vector3::*member = axis == 0 ? &Vector3::x : axis == 1 ? &Vector3::y : &Vector3::z;
    // Getter and setter share this copy. Each step writes all three angles, so turns made
    // meanwhile about the other axes are overwritten.
    auto angle = std::make_shared<Vector3>(t->LocalEulerAngles());
    return tweens.Value<float>(
        target, [angle, member] { return (*angle).*member; },
        [t, angle, member](float v) {
            (*angle).*member = v;
            t->SetLocalEulerAngles(*angle);
        },
        degrees, duration);
}

}  // namespace bh
