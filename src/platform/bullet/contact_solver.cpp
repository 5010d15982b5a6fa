/*
 * Either turns a group's accumulated forces straight into velocities or passes the whole group on
 * to Bullet's sequential-impulse solver. The choice falls before any body is changed, so a group
 * is not split between the two paths. Both loops pick their bodies through Solved, so the
 * gyroscopic test and the velocity update agree on which ones count.
 */
#include "platform/bullet/contact_solver.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace bh::detail {

namespace {

constexpr int kGyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT |
                            BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                            BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

// The bodies the solver would give solver bodies of their own (it writes back only those).
btRigidBody* Solved(btCollisionObject* object) {
    btRigidBody* body = btRigidBody::upcast(object);
    // A kinematic body passes despite its inverse mass of 0, which makes its force impulse below
    // come out as zero.
    return body && (body->getInvMass() != 0 || body->isKinematicObject()) ? body : nullptr;
}

}  // namespace

btScalar ContactSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                   btPersistentManifold** manifolds, int numManifolds,
                                   btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                   btDispatcher* dispatcher) {
    bool plain = numManifolds == 0 && numConstraints == 0;
    for (int i = 0; plain && i < numBodies; ++i) {
        const btRigidBody* body = Solved(bodies[i]);
        plain = !body || body->getInvMass() == 0 || (body->getFlags() & kGyroscopic) == 0;
    }
    if (!plain) {
        return btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
            debugDrawer, dispatcher);
    }
    const btScalar dt = info.m_timeStep;
    const btVector3 none(0, 0, 0);  // the solver's velocity change, nothing solved
    for (int i = 0; i < numBodies; ++i) {
        btRigidBody* body = Solved(bodies[i]);
        if (!body) {
            continue;
        }
        const btVector3 forceImpulse = body->getTotalForce() * body->getInvMass() * dt;
        const btVector3 torqueImpulse =
            body->getTotalTorque() * body->getInvInertiaTensorWorld() * dt;
        // Adding `none` is not idle: -0 + 0 gives +0, so leaving it out could flip the sign bit of
        // a zero velocity.
        body->setLinearVelocity((body->getLinearVelocity() + none) + forceImpulse);
        body->setAngularVelocity((body->getAngularVelocity() + none) + torqueImpulse);
        // Bullet keeps a body's solver-body index here during a solve; -1 means it has none.
        body->setCompanionId(-1);
    }
    return 0;
}

}  // namespace bh::detail
