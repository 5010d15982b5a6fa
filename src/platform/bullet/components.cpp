// The physics components: their state, and their link to the world of their scene.
#include <algorithm>
#include <cmath>

#include "platform/bullet/bullet_world.h"

namespace bh {

using detail::FromBt;
using detail::Motion;
using detail::ToBt;

namespace {

// Zeroes the components whose axis is frozen, using the rotation flags when `angular` is set and
// the position flags otherwise. With FreezePositionY alone, (1, 2, 3) becomes (1, 0, 3).
Vector3 Masked(const Vector3& v, RigidbodyConstraints c, bool angular) {
    using RC = RigidbodyConstraints;
    return {HasConstraint(c, angular ? RC::FreezeRotationX : RC::FreezePositionX) ? 0.0f : v.x,
            HasConstraint(c, angular ? RC::FreezeRotationY : RC::FreezePositionY) ? 0.0f : v.y,
            HasConstraint(c, angular ? RC::FreezeRotationZ : RC::FreezePositionZ) ? 0.0f : v.z};
}

// Null unless the record has a Bullet object that is in the world now. Callers then fall back to
// the values stored in the component, or do nothing.
btRigidBody* LiveObject(detail::BodyRecord* record) {
    return record && record->object && record->inWorld ? record->object.get() : nullptr;
}

// Without a record there is no flag to set, yet nothing is lost: the pending values stay in the
// component and a new record starts with the flag set.
void MarkPending(detail::BodyRecord* record) {
    if (record) {
        record->pendingSet = true;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Collider

Collider::~Collider() {
    // Covers a collider destroyed while still registered, which would leave the world with a
    // dangling pointer. After OnDisable the link is null and this does nothing.
    if (world_) {
        world_->Unregister(*this);
        world_ = nullptr;
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger != isTrigger_) {
        isTrigger_ = trigger;
        ShapeChanged();
    }
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    ShapeChanged();
}

// Registering again is how a change reaches the world. While there is no link, the setters just
// store their values, and OnEnable registers the collider with them later.
void Collider::ShapeChanged() {
    if (world_) {
        world_->Register(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) {
            // The nearest Rigidbody, starting at the collider's own object, ends the search even
            // when it is inactive: the result is then null, not a body further up.
            return rb->IsActiveAndEnabled() ? rb : nullptr;
        }
    }
    return nullptr;
}

// Works out the world-space axis-aligned box from the transform and the shape alone, so it needs
// no Bullet object and also answers for a collider that is not registered.
Bounds Collider::GetBounds() const {
    const Transform& t = transform();
    ColliderShape s = Shape();
    Vector3 scale = t.LossyScale();
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Quaternion rot = t.Rotation();
    Bounds b;
    b.center = t.Position() + rot * Vector3::Scale(s.center, scale);
    if (s.kind == ColliderShape::Kind::Sphere) {
        // A sphere stays a sphere under uneven scale, so the largest axis counts: radius 0.5 with
        // scale (1, 2, 1) gives extents of 1. Rotation does not matter, hence the early return.
        float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
        b.extents = {r, r, r};
        return b;
    }
    Vector3 half;
    if (s.kind == ColliderShape::Kind::Box) {
        half = Vector3::Scale(s.size, scale) * 0.5f;
    } else {
        float sx = scale.x, sy = scale.y, sz = scale.z;
        // Along its axis the shape reaches at least its radius, because round ends do not shrink
        // with a small height. Radius 0.5 and height 2 along Y at scale 1 give half extents (0.5,
        // 1, 0.5); height 0.2 gives 0.5 on each axis.
        float r = std::fabs(s.radius), h = std::fabs(s.height) * 0.5f;
        switch (s.direction) {
            case Axis::X:
                half = {std::max(h, r) * sx, r * std::max(sy, sz), r * std::max(sy, sz)};
                break;
            case Axis::Y:
                half = {r * std::max(sx, sz), std::max(h, r) * sy, r * std::max(sx, sz)};
                break;
            case Axis::Z:
                half = {r * std::max(sx, sy), r * std::max(sx, sy), std::max(h, r) * sz};
                break;
        }
        // A cylinder has flat ends, so its half height replaces the value above even when it is
        // less than the radius: radius 0.5 and height 0.2 give 0.1 along the axis.
        if (s.kind == ColliderShape::Kind::Cylinder) {
            Vector3 axisHalf = half;
            float hh = h * (s.direction == Axis::X ? sx : (s.direction == Axis::Y ? sy : sz));
            (s.direction == Axis::X ? axisHalf.x
                                    : (s.direction == Axis::Y ? axisHalf.y : axisHalf.z)) = hh;
            half = axisHalf;
        }
    }
    // A box size may be negative; the sums below need positive half extents.
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    // Each world extent is the sum of the three rotated half axes projected on that world axis.
    // Half extents (2, 1, 1) turned 90 degrees about Y become (1, 1, 2).
    Vector3 ax = rot * Vector3::Right(), ay = rot * Vector3::Up(), az = rot * Vector3::Forward();
    b.extents = {std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y + std::fabs(az.x) * half.z,
                 std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y + std::fabs(az.y) * half.z,
                 std::fabs(ax.z) * half.x + std::fabs(ay.z) * half.y + std::fabs(az.z) * half.z};
    return b;
}

void Collider::OnEnable() {
    // An existing link is kept. If ForScene gives null, the collider stays unregistered and its
    // setters have no effect on a world.
    if (!world_) {
        world_ = PhysicsWorld::ForScene(GetScene());
    }
    if (world_) {
        world_->Register(*this);
    }
}

void Collider::OnDisable() {
    if (world_) {
        world_->Unregister(*this);
        // Clearing the link makes a second call harmless, as when OnDestroy follows OnDisable, and
        // makes the next OnEnable look up the world again.
        world_ = nullptr;
    }
}

void Collider::OnDestroy() {
    OnDisable();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}
void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}
// Sets just the fields a box uses; the others keep their defaults, so readers must look at the
// kind first, as GetBounds does.
ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}
ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void AxialCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void AxialCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}
void AxialCollider::SetDirection(Axis direction) {
    direction_ = direction;
    ShapeChanged();
}
void AxialCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}
ColliderShape AxialCollider::Shape() const {
    ColliderShape s;
    // The kind comes from a field because radius, height and direction describe more than one kind
    // of shape.
    s.kind = kind_;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Rigidbody

Rigidbody::~Rigidbody() {
    if (world_) {
        world_->Unregister(*this);
        world_ = nullptr;
    }
}

void Rigidbody::OnEnable() {
    if (!world_) {
        world_ = PhysicsWorld::ForScene(GetScene());
    }
    if (world_) {
        world_->Register(*this);
    }
}

void Rigidbody::OnDisable() {
    if (world_) {
        world_->Unregister(*this);
        world_ = nullptr;
    }
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

// Asks for a rebuild at the next sync instead of touching the Bullet object now. Without a record
// nothing is needed, since a new record starts out marked for rebuild.
void Rigidbody::Changed() {
    if (record_ && world_) {
        world_->impl_->MarkRebuild(*record_);
    }
}

void Rigidbody::SetMass(float mass) {
    def_.mass = mass;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    def_.useGravity = use;
    if (btRigidBody* o = LiveObject(record_)) {
        // Gravity is changed on the live object directly, without a rebuild. The body is woken
        // because a sleeping one would not respond to the change.
        o->setGravity(use ? ToBt(world_->Gravity()) : btVector3(0, 0, 0));
        o->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == def_.isKinematic) {
        return;
    }
    def_.isKinematic = kinematic;
    if (kinematic) {
        // The rebuild comes later, so the live object still has the velocities of the dynamic
        // body; they are saved here for when the component's own values are read.
        if (btRigidBody* o = LiveObject(record_)) {
            velocity_ = FromBt(o->getLinearVelocity());
            angularVelocity_ = FromBt(o->getAngularVelocity());
        }
    }
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    def_.constraints = constraints;
    Changed();
}

Vector3 Rigidbody::Velocity() const {
    if (btRigidBody* o = LiveObject(record_)) {
        return FromBt(o->getLinearVelocity());
    }
    return velocity_;
}

// The value is stored as well as applied, so it can still be read while there is no live object.
// Frozen axes are zeroed first.
void Rigidbody::SetVelocity(const Vector3& v) {
    Vector3 masked = Masked(v, def_.constraints, false);
    velocity_ = masked;
    if (btRigidBody* o = LiveObject(record_)) {
        o->setLinearVelocity(ToBt(masked));
        // A zero velocity does not wake the body, so code that sets zero repeatedly does not keep
        // it from sleeping.
        if (!(masked == Vector3::Zero())) {
            o->activate(true);
        }
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* o = LiveObject(record_)) {
        return FromBt(o->getAngularVelocity());
    }
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    Vector3 masked = Masked(w, def_.constraints, true);
    angularVelocity_ = masked;
    if (btRigidBody* o = LiveObject(record_)) {
        o->setAngularVelocity(ToBt(masked));
        if (!(masked == Vector3::Zero())) {
            o->activate(true);
        }
    }
}

Vector3 Rigidbody::Position() const {
    return transform().Position();
}

void Rigidbody::SetPosition(const Vector3& p) {
    // Drops a MovePosition still waiting for the step, which would otherwise compete with the
    // position set here.
    pending_.position.reset();
    transform().SetPosition(p);
}

Quaternion Rigidbody::Rotation() const {
    return transform().Rotation();
}

void Rigidbody::SetRotation(const Quaternion& q) {
    pending_.rotation.reset();
    transform().SetRotation(q);
}

// With a record the move waits for the step, and a later call before then replaces it. Without one
// no step would take it, so the transform moves at once.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!record_) {
        transform().SetPosition(p);
        return;
    }
    pending_.position = p;
    MarkPending(record_);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!record_) {
        transform().SetRotation(q);
        return;
    }
    pending_.rotation = q;
    MarkPending(record_);
}

// Forces are collected for the step, not applied here, with a separate sum per mode. Two impulses
// of (1, 0, 0) before a step leave (2, 0, 0) pending. A kinematic body ignores them.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (def_.isKinematic) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pending_.force += force;
            break;
        case ForceMode::Acceleration:
            pending_.acceleration += force;
            break;
        case ForceMode::Impulse:
            pending_.impulse += force;
            break;
        case ForceMode::VelocityChange:
            pending_.velocityChange += force;
            break;
    }
    MarkPending(record_);
    // A sleeping body has to be awake for the step to move it. Without a live object this does
    // nothing, but the sum is kept.
    WakeUp();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (def_.isKinematic) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += torque;
            break;
        case ForceMode::Acceleration:
            pending_.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            pending_.torqueImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending_.angularVelocityChange += torque;
            break;
    }
    MarkPending(record_);
    WakeUp();
}

void Rigidbody::ResetInertiaTensor() {
    btRigidBody* o = LiveObject(record_);
    if (!o || record_->motion != Motion::Dynamic || record_->rebuild) {
        return;  // a rebuild computes it from the colliders anyway
    }
    // Bullet treats a mass of zero as a static body, so a tiny positive mass is the minimum.
    btScalar mass = std::max(btScalar(def_.mass), btScalar(1e-6));
    btVector3 inertia(0, 0, 0);
    // A single turned part sits in a compound, whose inertia Bullet estimates from its bounding
    // box; asking the part's own shape gives the inertia of that shape.
    if (record_->parts.size() == 1) {
        record_->parts.front()->shape->calculateLocalInertia(mass, inertia);
    } else {
        o->getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    o->setMassProps(mass, inertia);
    // setMassProps changes the local inertia; this call carries it into the world-space tensor for
    // the current orientation.
    o->updateInertiaTensor();
}

void Rigidbody::Sleep() {
    if (btRigidBody* o = LiveObject(record_); o && record_->motion == Motion::Dynamic) {
        // The velocities are cleared first so that the body does not resume its old motion when
        // something wakes it.
        o->setLinearVelocity(btVector3(0, 0, 0));
        o->setAngularVelocity(btVector3(0, 0, 0));
        o->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* o = LiveObject(record_); o && record_->motion == Motion::Dynamic) {
        o->activate(true);
    }
}

// A body without a live object, or one that is not dynamic, counts as not sleeping.
bool Rigidbody::IsSleeping() const {
    btRigidBody* o = LiveObject(record_);
    return o && record_->motion == Motion::Dynamic && o->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace bh
