// ShelfTransparent: a shelf that fades in and out. After startDelay it loops: fade in (the
// collider on, "_Transparency" to 1 in fadeInOutSpeed), wait delayBetweenFade, fade out
// ("_Transparency" to 0 in fadeInOutSpeed, then the collider off), wait delayBetweenFade. The
// shelf can be landed on from the start of a fade-in to the end of the next fade-out.
//
// Rules: the renderer is the one given, else the first under the shelf once there is one (room
// dressing adds it after creation); the loop is a routine of the shelf and stops with it.
#pragma once

#include "platform/async.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class ShelfTransparent : public Component {
  public:
    float startDelay = 0;
    float delayBetweenFade = 3;
    float fadeInOutSpeed = 3;
    Handle<MeshRenderer> renderer;
    Handle<Collider> collider;

    void Start() override;

  private:
    static Task<> FadeLoop(ShelfTransparent* self);
    MeshRenderer* Renderer();
    void Fade(float to);
    RoutineHandle loop_;
};

}  // namespace bh
