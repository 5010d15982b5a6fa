// The yes/no overlap test of two convex Bullet shapes, used for trigger zones.
//
// Owns: nothing (a pure function of the shapes and their poses).
// Rules:
//  - The answer is for the shapes as the colliders describe them. Bullet's boxes and cylinders
//    keep their collision margin inside their extents, which rounds their edges and corners for
//    contact generation; here they count with their sharp edges and corners. A sphere's or a
//    capsule's margin is its radius, so those are exact as Bullet holds them.
//  - Shapes overlap when they share some volume. Shapes closer than about 1e-4 units may count
//    either way (the distance query's tolerance); a query that does not settle counts as apart.
//  - No contact points, normals or depths are worked out (no penetration-depth step).
#pragma once

#include <btBulletCollisionCommon.h>

namespace bh::detail {

bool ConvexShapesOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                         const btTransform& poseB);

}  // namespace bh::detail
