// Bullet's discrete dynamics world without its per-step walks over objects that never change.
//
// Owns: the list of the world's objects that can move (dynamic and kinematic ones), in the
// world's order.
// Rules:
//  - Each step Bullet walks every collision object four times: to save kinematic state, to
//    update bounding boxes, and twice (in its island manager) to tag simulation islands. For a
//    fixed object (static and not kinematic) those walks do nothing that a step can change: it is
//    never kinematic, it sleeps from the moment it joins (so its box is updated only when it is
//    placed, by updateSingleAabb), and its island tag and companion id are always -1 and -2. This
//    world sets those once when the object joins and walks only the moving objects, in the world's
//    order, doing what Bullet's walks do for them: the step's results are the same bit for bit.
//    The one difference: a kinematic object without contact response (a trigger riding on a
//    body) saves no kinematic state, so its own velocity is not worked out; nothing in the step
//    reads it, and the world sets a body's velocity before each step itself.
//  - An object's static and kinematic flags must not change while it is in the world (a changed
//    collider or body gets a new object).
//  - The walk over the boxes skips the moving objects whose box was updated since the last step
//    from the pose the step starts from (BoxIsCurrent): setting a box again that did not change
//    only moves the object to the front of the broadphase's list of objects updated in this
//    step, and an object updated in every step never leaves that list, so the pairs the
//    broadphase finds and their order stay the same.
//  - Bullet predicts each step where every dynamic body would go (damping its velocity first),
//    asleep or not. A sleeping body has no velocity, so damping leaves it as it is, and its
//    predicted pose (its interpolation transform) is read by nothing before a step that finds it
//    awake works it out again (only the boxes of awake bodies are updated, and the step that wakes
//    a body moves it to a pose of its own). This world predicts only the bodies that are awake or
//    have a velocity, unless every box is forced.
//  - Bullet looks for predictive (continuous) contacts each step by integrating every awake
//    dynamic body's motion, and uses the result only for a body with a motion threshold for
//    continuous collision. When no body has one, this world does what that search leaves behind
//    for the others (each body's hit fraction back to 1, last step's predictive manifolds
//    released) without integrating anything; otherwise it runs Bullet's search.
#pragma once

#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace bh::detail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration);

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;

    void updateAabbs() override;
    // The object's box was just updated (updateSingleAabb) from the pose the next step starts
    // from: that step's walk over the boxes leaves it, as updating it again would set the same
    // box (what the broadphase does with a box that did not change leaves no trace for a moving
    // object whose box is updated in every step). Holds until that walk.
    void BoxIsCurrent(btCollisionObject& object) { current_.push_back(&object); }

    // The objects the per-step walks visit.
    size_t MovingObjectCount() const { return moving_.size(); }

    // Whether the step's start works out the body's velocity from its last move (from its
    // interpolation transform to its world transform), overwriting the velocity it has: a
    // kinematic body that answers contacts and is not asleep.
    static bool SavesKinematicState(const btRigidBody& body) {
        return body.getActivationState() != ISLAND_SLEEPING && body.isKinematicObject() &&
               body.hasContactResponse();
    }

  protected:
    void saveKinematicState(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

  private:
    // Bullet's island manager with its two walks over the world's objects limited to the
    // moving ones.
    struct Islands : btSimulationIslandManager {
        DynamicsWorld* world = nullptr;
        void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override;
        void storeIslandActivationState(btCollisionWorld* colWorld) override;
    };

    static bool IsFixed(const btCollisionObject& object);
    // Lists an object that joined the world (once), or sets a fixed one's island fields.
    void Track(btCollisionObject& object);
    void Untrack(btCollisionObject& object);
    // The moving objects in the world's order (a removal moves the world's last object into the
    // freed slot).
    const std::vector<btCollisionObject*>& Moving();

    Islands islands_;
    std::vector<btCollisionObject*> moving_;
    std::vector<btCollisionObject*> current_;  // see BoxIsCurrent
    bool sorted_ = true;
};

}  // namespace bh::detail
