/*
 * Awake records the rest pose and OnDisable restores it. In between, a player contact does not
 * free this body directly: it goes to the Books found in Awake, and UnfreezeBook is what releases
 * a single body.
 */
#include "world/objects/RoomObjectResetter.h"

#include "world/objects/Books.h"
#include "world/objects/RoomObjectSupport.h"

namespace bh {

void RoomObjectResetter::Awake() {
    books = gameObject().GetComponentInParent<Books>();
    if (!rb) {
        rb = GetComponent<Rigidbody>();
    }
    // Without a Books the body keeps the kinematic setting it came with.
    if (books && rb) {
        rb->SetIsKinematic(true);
    }
    // Local values, so the pose stays right if the parent moves.
    initialPosition = transform().LocalPosition();
    initialRotation = transform().LocalRotation();
}

void RoomObjectResetter::OnCollisionEnter(const Collision& collision) {
    if (!collision.transform || !IsPlayer(&collision.transform->gameObject())) {
        return;
    }
    if (Books* b = books.Get()) {
        b->UnfreezeBooks();
    }
}

void RoomObjectResetter::UnfreezeBook() {
    if (Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(false);
    }
}

void RoomObjectResetter::OnDisable() {
    if (resetPosition) {
        transform().SetLocalPosition(initialPosition);
    }
    if (resetRotation) {
        transform().SetLocalRotation(initialRotation);
    }
    if (Rigidbody* body = rb.Get(); body && resetRigidbody) {
        body->SetVelocity({});
    }
}

}  // namespace bh
