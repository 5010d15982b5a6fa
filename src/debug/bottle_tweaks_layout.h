// The tuning panel's objects: "BottleTweaks" (stretched over `parent`, holding the component)
// with its hidden "Root": the panel card with a title, one row per slider ("Gravity",
// "HorizontalSpeed", "VerticalSpeed", "SpeedFlip", "Overshoot", each with "Label", "Value" and
// "Slider"), the read-out "Info" and "HideButton". Only the card takes taps, so the level can
// still be played around it.
#pragma once

namespace bh {

class BottleControl;
class BottleTweaks;
class Scene;
class Transform;

BottleTweaks& BuildBottleTweaksPanel(Scene& scene, Transform* parent, BottleControl& bottle);

}  // namespace bh
