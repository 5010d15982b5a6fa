// CanvasGroup: fades and gates a whole subtree of the UI.
// Rules: alpha multiplies into every graphic below (groups nest by multiplying); interactable
// false makes every selectable below (buttons, fields, sliders, lists) refuse input; blocksRaycasts
// false lets hits pass through everything below to what lies underneath. A disabled group has no
// effect.
#pragma once

#include "platform/scene.h"

namespace bh {

class CanvasGroup : public Component {
  public:
    ~CanvasGroup() override {
        if (!interactable_) {
            --refusing_;
        }
    }
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) {
        if (on != interactable_) {
            refusing_ += on ? -1 : 1;
        }
        interactable_ = on;
        ++interactionVersion_;
    }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    // Whether every enabled group from `object` up the hierarchy is interactable.
    static bool AllowsInteraction(const GameObject& object);
    // Advances whenever a group's interactable flag is set (what AllowsInteraction reads besides
    // the scene's structure). Process-wide, main thread only.
    static uint64_t InteractionVersion() { return interactionVersion_; }

  private:
    static inline uint64_t interactionVersion_ = 0;
    // Groups alive whose interactable flag is off: while there are none, every object is allowed
    // without a look up its hierarchy.
    static inline int64_t refusing_ = 0;
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// RectMask2D: clips the drawing and the hits of everything below to the element's rectangle
// (its screen-aligned bounds).
class RectMask2D : public Component {};

}  // namespace bh
