// Bullet's sequential-impulse solver without its set-up for steps that have nothing to solve.
//
// Owns: nothing beyond Bullet's solver.
// Rules:
//  - A group with no contact manifolds and no constraints only has its bodies' forces and
//    torques of the step turned into velocity (what the solver's write-back does with nothing
//    solved). That is done here directly, with the same arithmetic, so the step's results are
//    the same bit for bit; the solver's pools, iterations and write-back are skipped.
//  - A group with a body whose gyroscopic terms are on goes to Bullet's solver as it is.
#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace bh::detail {

class ContactSolver : public btSequentialImpulseConstraintSolver {
  public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;
};

}  // namespace bh::detail
