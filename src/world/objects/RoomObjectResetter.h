// RoomObjectResetter: one book of a shelf. While it belongs to a Books (on its object or a
// parent) its body is held kinematic; touching it makes all the shelf's books fall. A disable
// puts it back where it was created (position and rotation as asked) and stops its body.
//
// Rules: a book without a body is skipped by every step that needs one (it can neither be held
// nor fall nor be stopped).
#pragma once

#include "platform/physics.h"
#include "platform/scene.h"

namespace bh {

class Books;

class RoomObjectResetter : public Component {
  public:
    bool resetPosition = true;
    bool resetRotation = true;
    bool resetRigidbody = true;
    Handle<Rigidbody> rb;
    Handle<Books> books;

    // Run time.
    Vector3 initialPosition{};
    Quaternion initialRotation{};

    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void UnfreezeBook();
};

}  // namespace bh
