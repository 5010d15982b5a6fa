#include "platform/bullet/convex_overlap.h"

#include <optional>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace bh::detail {

namespace {

// A cylinder without margin, about any axis: the sharp-rimmed copy of a Bullet cylinder. Only
// the up axis tells its kind: GJK reads the support through the shape type's non-virtual path,
// which follows it (the virtual support of btCylinderShape would be about y).
class SharpCylinder : public btCylinderShape {
  public:
    SharpCylinder(const btVector3& halfExtents, int upAxis) : btCylinderShape(halfExtents) {
        m_upAxis = upAxis;
        setMargin(0);  // the extents stay; the margin inside them is taken out
    }
};

// A collider's shape as it truly is, in its own frame.
class TrueShape {
  public:
    enum class Kind { Box, Sphere, Capsule, Cylinder, Other };

    explicit TrueShape(const btConvexShape& s) : bullet_(s) {
        switch (s.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                kind_ = Kind::Box;
                halfExtents_ = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                kind_ = Kind::Sphere;
                radius_ = static_cast<const btSphereShape&>(s).getRadius();
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& c = static_cast<const btCapsuleShape&>(s);
                kind_ = Kind::Capsule;
                radius_ = c.getRadius();
                halfHeight_ = c.getHalfHeight();
                axis_ = c.getUpAxis();
                break;
            }
            case CYLINDER_SHAPE_PROXYTYPE: {
                const auto& c = static_cast<const btCylinderShape&>(s);
                kind_ = Kind::Cylinder;
                halfExtents_ = c.getHalfExtentsWithMargin();
                axis_ = c.getUpAxis();
                radius_ = halfExtents_[(axis_ + 1) % 3];
                halfHeight_ = halfExtents_[axis_];
                break;
            }
            default:
                break;
        }
    }
    TrueShape(const TrueShape&) = delete;
    TrueShape& operator=(const TrueShape&) = delete;

    // Points of the shape (in its frame) that are likely inside another shape it overlaps: the
    // centre, and the ends of the axis of a capsule or a cylinder (where a body standing on
    // something sinks into it). Returns how many.
    int Witnesses(btVector3 (&out)[3]) const {
        out[0] = btVector3(0, 0, 0);
        if (kind_ != Kind::Capsule && kind_ != Kind::Cylinder) {
            return kind_ == Kind::Other ? 0 : 1;
        }
        out[1] = out[2] = btVector3(0, 0, 0);
        out[1][axis_] = halfHeight_;
        out[2][axis_] = -halfHeight_;
        return 3;
    }

    // Whether a point (in the shape's frame) is strictly inside the shape.
    bool Contains(const btVector3& p) const {
        switch (kind_) {
            case Kind::Box:
                return btFabs(p.x()) < halfExtents_.x() && btFabs(p.y()) < halfExtents_.y() &&
                       btFabs(p.z()) < halfExtents_.z();
            case Kind::Sphere:
                return p.length2() < radius_ * radius_;
            case Kind::Capsule: {
                btVector3 q = p;
                q[axis_] -= btClamped(p[axis_], -halfHeight_, halfHeight_);
                return q.length2() < radius_ * radius_;
            }
            case Kind::Cylinder: {
                btVector3 q = p;
                q[axis_] = 0;
                return btFabs(p[axis_]) < halfHeight_ && q.length2() < radius_ * radius_;
            }
            case Kind::Other:
                break;
        }
        return false;
    }

    // The shape for a distance query without margins, and the radius around it: boxes and
    // cylinders become copies without margin (the same extents, sharp), spheres and capsules
    // are used as they are (a point or a segment with their radius as the margin).
    const btConvexShape& QueryShape() {
        if (kind_ == Kind::Box) {
            box_.emplace(halfExtents_);
            box_->setMargin(0);
            return *box_;
        }
        if (kind_ == Kind::Cylinder) {
            cylinder_.emplace(halfExtents_, axis_);
            return *cylinder_;
        }
        return bullet_;
    }
    btScalar QueryRadius() const {
        return kind_ == Kind::Box || kind_ == Kind::Cylinder ? btScalar(0)
                                                             : bullet_.getMarginNonVirtual();
    }

  private:
    const btConvexShape& bullet_;
    Kind kind_ = Kind::Other;
    btVector3 halfExtents_{0, 0, 0};
    btScalar radius_ = 0, halfHeight_ = 0;
    int axis_ = 1;
    std::optional<btBoxShape> box_;
    std::optional<SharpCylinder> cylinder_;
};

// Whether a witness point of `a` lies inside `b`; `aToB` maps a's frame to b's.
bool WitnessInside(const TrueShape& a, const btTransform& aToB, const TrueShape& b) {
    btVector3 points[3];
    const int n = a.Witnesses(points);
    for (int i = 0; i < n; ++i) {
        if (b.Contains(aToB * points[i])) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ConvexShapesOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                         const btTransform& poseB) {
    TrueShape ta(a), tb(b);
    // A point inside both settles it at once (a body inside a zone, a sensor sunk into what it
    // stands on).
    const btTransform aToB = poseB.inverseTimes(poseA);
    if (WitnessInside(ta, aToB, tb) || WitnessInside(tb, aToB.inverse(), ta)) {
        return true;
    }
    // GJK without margins gives the distance between the cores (points, segments, sharp boxes
    // and cylinders); the shapes overlap when it is below the sum of the radii around them.
    // Cores that meet leave GJK inside (penetrating): the shapes overlap deeper than that.
    const btConvexShape& qa = ta.QueryShape();
    const btConvexShape& qb = tb.QueryShape();
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = poseB.getOrigin() - poseA.getOrigin();
    if (btGjkEpaSolver2::Distance(&qa, poseA, &qb, poseB, guess, result)) {
        return result.distance < ta.QueryRadius() + tb.QueryRadius();
    }
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

}  // namespace bh::detail
