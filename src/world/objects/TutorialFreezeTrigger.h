// TutorialFreezeTrigger: stops the bottle in the air for the double-jump tutorial. The first entry
// of the bottle freezes it, raises the tutorial hand (when a tutorial listens) and pauses the
// falling chair it sits on; the next kick closes the tutorial and resumes every chair.
//
// Rules: it fires once per build of its room. In the tower-jump mode it fires only until the
// tower's second tutorial was passed once (a saved flag it sets); other colliders never fire it
// nor touch the flag. `chair` is the FaillingChair on its object or its nearest parent, found at
// start.
#pragma once

#include "platform/scene.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

class FaillingChair;
class IGameplayTutorials;

class TutorialFreezeTrigger : public Component {
  public:
    bool triggered = false;
    Handle<FaillingChair> chair;

    void Construct(Container& container) override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    RoomObjectServices services_;
    IGameplayTutorials* tutorials_ = nullptr;
};

}  // namespace bh
