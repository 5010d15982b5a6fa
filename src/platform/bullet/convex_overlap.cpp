#include "platform/bullet/convex_overlap.h"

#include <optional>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace bh::detail {

namespace {

// A cylinder without margin, about any axis: the sharp-rimmed copy of a Bullet cylinder.
class SharpCylinder : public btCylinderShape {
  public:
    SharpCylinder(const btVector3& halfExtents, int upAxis) : btCylinderShape(halfExtents) {
        m_upAxis = upAxis;
        setMargin(0);  // the extents stay; the margin inside them is taken out
    }
};

// The shape a distance query walks for a collider, and the radius around it: boxes and cylinders
// are replaced by copies without margin (the same extents, sharp), spheres and capsules are used
// as they are (a point or a segment with their radius as the margin).
class TrueShape {
  public:
    explicit TrueShape(const btConvexShape& s) : shape_(&s) {
        switch (s.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                box_.emplace(static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin());
                box_->setMargin(0);
                shape_ = &*box_;
                break;
            case CYLINDER_SHAPE_PROXYTYPE: {
                const auto& c = static_cast<const btCylinderShape&>(s);
                cylinder_.emplace(c.getHalfExtentsWithMargin(), c.getUpAxis());
                shape_ = &*cylinder_;
                break;
            }
            default:
                break;
        }
    }
    TrueShape(const TrueShape&) = delete;
    TrueShape& operator=(const TrueShape&) = delete;

    const btConvexShape& Shape() const { return *shape_; }
    btScalar Radius() const { return shape_->getMarginNonVirtual(); }

  private:
    const btConvexShape* shape_;
    std::optional<btBoxShape> box_;
    std::optional<SharpCylinder> cylinder_;
};

}  // namespace

bool ConvexShapesOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                         const btTransform& poseB) {
    const TrueShape ta(a), tb(b);
    // GJK without margins gives the distance between the cores (points, segments, sharp boxes
    // and cylinders); the shapes overlap when it is below the sum of the radii around them.
    // Cores that meet leave GJK inside (penetrating): the shapes overlap deeper than that.
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = poseB.getOrigin() - poseA.getOrigin();
    if (btGjkEpaSolver2::Distance(&ta.Shape(), poseA, &tb.Shape(), poseB, guess, result)) {
        return result.distance < ta.Radius() + tb.Radius();
    }
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

}  // namespace bh::detail
