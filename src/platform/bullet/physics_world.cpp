/*
 * Keeps a Bullet world in line with a scene's colliders and rigidbodies, steps it, and reports
 * what touches. Components register into pending maps; a sync turns them into records, decides
 * which body owns which collider, and rebuilds or moves the objects whose transforms changed. A
 * step syncs, applies pending forces and moves, simulates, writes poses back, and compares the
 * touching pairs with the previous step's. The resulting events wait in a queue until they are
 * dispatched. Records, shapes and Bullet objects point at each other directly, so an object leaves
 * the world before its shape or record is freed.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

#include "platform/bullet/bullet_world.h"
#include "platform/bullet/convex_overlap.h"
#include "platform/log.h"

namespace bh {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBt;
using detail::Motion;
using detail::ProxyOf;
using detail::ToBt;

namespace {

// Solid contacts count while the surfaces are closer than this (Bullet keeps points a little
// beyond touching). Trigger overlaps are tested apart from contacts and need real overlap.
constexpr btScalar kContactOffset = 0.01f;
// Lower bound for the radii, half extents and cylinder half heights in BuildShape, so a zero size
// or scale still gives Bullet a shape with some volume.
constexpr btScalar kMinExtent = 1.0e-4f;

// Worlds are found by the scene's address. The function-local static is built on first use, so
// callers do not depend on initialization order. PhysicsWorld's destructor erases its entry; one
// left behind would hand out a dead world, even for a later scene at the same address.
std::map<const Scene*, PhysicsWorld*>& Registry() {
    static std::map<const Scene*, PhysicsWorld*> worlds;
    return worlds;
}

// Materials combine by their average, as authored content expects.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
// Replaces Bullet's default, which multiplies: restitutions 0 and 0.8 give 0.4 here, where a
// product would give 0.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float AxisValue(const Vector3& v, Axis a) {
    return a == Axis::X ? v.x : (a == Axis::Y ? v.y : v.z);
}
// The larger of the two scales across axis `a`, since a round section cannot follow two different
// ones: scale (2, 1, 3) gives 3 along Y and 2 along Z. Expects absolute scales.
float CrossScale(const Vector3& s, Axis a) {
    switch (a) {
        case Axis::X:
            return std::max(s.y, s.z);
        case Axis::Y:
            return std::max(s.x, s.z);
        case Axis::Z:
            break;
    }
    return std::max(s.x, s.y);
}

// Builds the Bullet shape of a collider at the given (absolute) scale; returns its volume.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& d, const Vector3& scale,
                                             float& volume) {
    const float pi = Mathf::PI;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            // The collider's size is the full edge length while Bullet takes half of it: size 2 at
            // scale 1.5 gives a half extent of 1.5. The lower bound applies to each half extent,
            // and the volume is taken from the bounded values.
            Vector3 s = Abs(Vector3::Scale(d.size, scale));
            btVector3 half(std::max(btScalar(s.x * 0.5f), kMinExtent),
                           std::max(btScalar(s.y * 0.5f), kMinExtent),
                           std::max(btScalar(s.z * 0.5f), kMinExtent));
            volume = float(8 * half.x() * half.y() * half.z());
            return std::make_unique<btBoxShape>(half);
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere stays round by taking the largest scale: radius 0.5 at scale (1, 2, 1)
            // becomes radius 1. The scales must already be absolute, as max would pass over a
            // mirrored -2.
            float r = std::max(std::fabs(d.radius) * std::max({scale.x, scale.y, scale.z}),
                               float(kMinExtent));
            volume = 4.0f / 3.0f * pi * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            float r =
                std::max(std::fabs(d.radius) * CrossScale(scale, d.direction), float(kMinExtent));
            // The collider's height includes both caps, but Bullet's capsule takes only the
            // distance between the cap centres. Height 2 with radius 0.5 leaves 1. Height 0.5 with
            // the same radius gives max(-0.5, 0) = 0, which is a sphere of radius 0.5.
            float h = std::fabs(d.height) * AxisValue(scale, d.direction);
            float cylinder = std::max(h - 2.0f * r, 0.0f);
            volume = pi * r * r * cylinder + 4.0f / 3.0f * pi * r * r * r;
            switch (d.direction) {
                case Axis::X:
                    return std::make_unique<btCapsuleShapeX>(r, cylinder);
                case Axis::Y:
                    return std::make_unique<btCapsuleShape>(r, cylinder);
                case Axis::Z:
                    break;
            }
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        }
        case ColliderShape::Kind::Cylinder: {
            float r =
                std::max(std::fabs(d.radius) * CrossScale(scale, d.direction), float(kMinExtent));
            // A cylinder has no caps to take off, so the whole height counts: height 3 at scale 2
            // gives a half height of 3.
            float halfH = std::max(std::fabs(d.height) * AxisValue(scale, d.direction) * 0.5f,
                                   float(kMinExtent));
            volume = pi * r * r * halfH * 2.0f;
            switch (d.direction) {
                case Axis::X:
                    return std::make_unique<btCylinderShapeX>(btVector3(halfH, r, r));
                case Axis::Y:
                    return std::make_unique<btCylinderShape>(btVector3(r, halfH, r));
                case Axis::Z:
                    break;
            }
            return std::make_unique<btCylinderShapeZ>(btVector3(r, r, halfH));
        }
    }
    // Reached when no case above returned. The tiny sphere gives callers a valid shape, and volume
    // 0 gives the part no weight in RebuildBody's centre of mass.
    volume = 0;
    return std::make_unique<btSphereShape>(kMinExtent);
}

btTransform PoseOf(const Transform& t) {
    const Transform::Pose p = t.WorldPose();
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}

// The pose of a body's object (at the body's centre of mass) for a pose of the body's transform,
// and the transform's position for a pose of the object.
btTransform ObjectPose(const BodyRecord& body, const Vector3& position,
                       const Quaternion& rotation) {
    // With centerOfMass (0, 1, 0), position (5, 0, 0) and no rotation, the object sits at (5, 1,
    // 0). TransformPosition is the inverse and takes that back to (5, 0, 0).
    return btTransform(ToBt(rotation),
                       ToBt(position) + btMatrix3x3(ToBt(rotation)) * body.centerOfMass);
}
Vector3 TransformPosition(const BodyRecord& body, const btTransform& objectPose) {
    return FromBt(objectPose.getOrigin() - objectPose.getBasis() * body.centerOfMass);
}

// Where the moves left for the step put a body's object from its pose now (what is not moved
// stays).
btTransform MoveTarget(const BodyRecord& body, const std::optional<Vector3>& position,
                       const std::optional<Quaternion>& rotation, const btTransform& current) {
    // The requested position is the transform's, not the centre of mass. With only a rotation
    // given, the transform's origin stays in place and the centre of mass swings around it.
    const Quaternion rot = rotation ? rotation->Normalized() : FromBt(current.getRotation());
    const Vector3 pos = position ? *position : TransformPosition(body, current);
    return ObjectPose(body, pos, rot);
}

// Bullet multiplies velocity changes by this per axis, so 0 freezes an axis and 1 leaves it free.
// RebuildBody also uses it to strip frozen axes from the velocity it carries over.
btVector3 LinearFactor(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? btScalar(0) : btScalar(1),
            HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? btScalar(0) : btScalar(1),
            HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? btScalar(0) : btScalar(1)};
}
btVector3 AngularFactor(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? btScalar(0) : btScalar(1),
            HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? btScalar(0) : btScalar(1),
            HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? btScalar(0) : btScalar(1)};
}

// A pointer that still resolves is not enough: a component can already count as destroyed while it
// can be reached, so both are asked.
bool Alive(const Component* c) {
    return c && !c->IsDestroyed();
}

// What the pair filter and the raycast need to know of a Bullet object, whether it stands for a
// body or for one collider. `empty` marks an object that nothing may hit: a body without parts,
// which holds just a placeholder sphere, or a proxy with neither pointer.
struct ProxyInfo {
    const BodyRecord* owner = nullptr;
    Motion motion = Motion::Static;
    int layer = 0;
    bool trigger = false;
    bool empty = false;
};

// A collider's own object reports its owner's motion, so a trigger riding on a dynamic body counts
// as Dynamic although its Bullet object is kinematic. The layer comes from the body for a body's
// object, so its parts are filtered by the body's layer and not by their own.
ProxyInfo InfoOf(const detail::Proxy& p) {
    ProxyInfo info;
    if (p.body) {
        info.owner = p.body;
        info.motion = p.body->motion;
        info.layer = p.body->layer;
        info.empty = p.body->parts.empty();
    } else if (p.collider) {
        info.owner = p.collider->owner;
        info.motion = p.collider->owner ? p.collider->owner->motion : Motion::Static;
        info.layer = p.collider->layer;
        info.trigger = p.collider->trigger;
    } else {
        info.empty = true;
    }
    return info;
}

// Keeps the result a valid index into the `collide` matrix: a layer below 0 or from kMaxLayers up
// counts as layer 0.
int ClampLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kMaxLayers ? layer : 0;
}

// Finds the record that a contact or a ray hit belongs to. A collider's own object answers
// whatever the index is. For a body the index is a position in `parts`, the order in which
// RebuildBody adds the compound's children. An index out of range, such as the -1 of a shape
// without children, resolves when the body has a single part; with several it gives null, as
// nothing tells them apart.
ColliderRecord* ResolveCollider(const detail::Proxy* p, int childIndex) {
    if (!p) {
        return nullptr;
    }
    if (p->collider) {
        return p->collider;
    }
    if (!p->body || p->body->parts.empty()) {
        return nullptr;
    }
    if (childIndex >= 0 && size_t(childIndex) < p->body->parts.size()) {
        return p->body->parts[size_t(childIndex)];
    }
    return p->body->parts.size() == 1 ? p->body->parts.front() : nullptr;
}

// Calls fn(childIndex, shape, worldPose) for each convex shape of an object: the children of its
// compound (each with the index of its top-level child, as ResolveCollider takes it), or the
// object's own shape as child 0.
template <class Fn>
void ForEachConvexChild(const btCollisionShape& shape, const btTransform& pose, int index, Fn& fn) {
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            // A negative index marks the top level. Below it the top-level child's index is handed
            // down unchanged, so the leaves of a nested compound still resolve to the part they
            // belong to. Poses multiply parent first, which gives each leaf its world pose.
            ForEachConvexChild(*compound.getChildShape(i), pose * compound.getChildTransform(i),
                               index < 0 ? i : index, fn);
        }
    } else if (shape.isConvex()) {
        fn(index < 0 ? 0 : index, static_cast<const btConvexShape&>(shape), pose);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                         btBroadphaseProxy* b) const {
    // Bullet asks this when a pair of boxes begins to overlap, not in each step. A new layer or a
    // changed matrix therefore takes effect by taking the object out of the world and adding it
    // again, as Sync and ReaddAll do.
    auto* pa = ProxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    auto* pb = ProxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!pa || !pb) {
        return false;
    }
    ProxyInfo ia = InfoOf(*pa), ib = InfoOf(*pb);
    if (ia.empty || ib.empty) {
        return false;
    }
    // A body does not meet the triggers that ride on it, whatever their layers.
    if (ia.owner && ia.owner == ib.owner) {
        return false;
    }
    if (!impl->collide[size_t(ia.layer)][size_t(ib.layer)]) {
        return false;
    }
    if (ia.trigger && ib.trigger) {
        return false;
    }
    if (ia.trigger || ib.trigger) {
        // A trigger needs one side that can move, and kinematic is enough: a zone without a body
        // notices a kinematic platform but not the static scenery around it.
        return ia.motion != Motion::Static || ib.motion != Motion::Static;
    }
    // Solid pairs need a dynamic side. Kinematic against static or kinematic makes no manifold,
    // and so no collision events either.
    return ia.motion == Motion::Dynamic || ib.motion == Motion::Dynamic;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    // The filter and the dispatcher reach the layer matrix and the trigger lists through `impl`,
    // so it must be set before Bullet can call either of them.
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.impl = this;
    dispatcher.setNearCallback(&NearCallback);
    world.setGravity(btVector3(0, 0, 0));  // applied per body
    // With this off, the step refreshes the boxes of active objects alone. Code that moves a
    // static object has to update its box itself (PlaceOwnObject), and code that moves a sleeping
    // body has to wake it (TeleportBody).
    world.setForceUpdateAllAabbs(false);
    // After any object comes to rest Bullet re-inserts 1% of the leaves of its tree of resting
    // objects in every step, a cost that grows with the rooms' clutter; one leaf a step keeps
    // that tree good enough for the few moving objects' queries (which pairs it finds does not
    // depend on its shape).
    broadphase.m_fupdates = 0;
    // These two are globals of Bullet, shared by all Bullet worlds in the process rather than
    // settings of this one.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    for (auto& row : collide) {
        row.fill(true);
    }
    // IgnoreCollision meets the Ground layer alone, and UI meets nothing. Both halves of the
    // matrix are written because the filter reads [a][b] in whichever order Bullet hands it the
    // pair.
    for (int i = 0; i < kMaxLayers; ++i) {
        collide[size_t(Layers::IgnoreCollision)][size_t(i)] = i == Layers::Ground;
        collide[size_t(i)][size_t(Layers::IgnoreCollision)] = i == Layers::Ground;
        collide[size_t(Layers::UI)][size_t(i)] = false;
        collide[size_t(i)][size_t(Layers::UI)] = false;
    }
}

// Takes the objects out of the Bullet world while their records and shapes still live, and clears
// the components' back pointers. Components can outlive this world, and unregistering later would
// otherwise follow a dangling record_ or world_. RemoveBodyObject also stores the last velocities
// in the rigidbody.
PhysicsWorld::Impl::~Impl() {
    for (auto& [id, rec] : colliders) {
        RemoveOwnObject(*rec);
        rec->collider->record_ = nullptr;
        rec->collider->world_ = nullptr;
    }
    for (auto& [id, body] : bodies) {
        RemoveBodyObject(*body);
        body->rb->record_ = nullptr;
        body->rb->world_ = nullptr;
    }
    // A queued component may have no record yet, so the loops above can have missed its world
    // pointer. Its handle gives null if it is gone by now.
    for (auto& [id, h] : pendingColliders) {
        if (Collider* c = h.Get()) {
            c->world_ = nullptr;
        }
    }
    for (auto& [id, h] : pendingBodies) {
        if (Rigidbody* rb = h.Get()) {
            rb->world_ = nullptr;
        }
    }
}

// Makes the record alone; the Bullet object follows in RebuildBody, later in the same Sync. Until
// then `object` is empty, which the add and remove helpers allow for.
void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    auto body = std::make_unique<BodyRecord>();
    body->rb = &rb;
    body->handle = Handle<Rigidbody>(&rb);
    body->id = rb.InstanceId();
    body->proxy.body = body.get();
    rb.record_ = body.get();
    bodiesToSync.push_back(body.get());  // built by the sync
    // Moving the unique_ptr into the map leaves the record at its address, which the raw pointers
    // taken above (proxy.body, record_, bodiesToSync) rely on.
    bodies[body->id] = std::move(body);
    bodyListStale = true;
    // Colliders of the subtree may now belong to this body.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        // Queueing makes Sync ask FindOwner again for each of them. A collider with a nearer
        // rigidbody above it gets that same owner back.
        if (c->world_ == &owner) {
            pendingColliders[c->InstanceId()] = Handle<Collider>(c);
        }
    }
}

void PhysicsWorld::Impl::RemoveBody(BodyRecord& body, bool requeueColliders) {
    // A copy, because Detach takes each record out of the very lists being walked.
    std::vector<ColliderRecord*> members = body.parts;
    members.insert(members.end(), body.triggers.begin(), body.triggers.end());
    for (ColliderRecord* rec : members) {
        Detach(*rec);
        if (requeueColliders && Alive(rec->collider)) {
            // Without this a collider that outlives its body would stay detached, with no object
            // in the world. Sync looks up its new owner, or makes it static if there is none.
            pendingColliders[rec->id] = rec->handle;
        }
    }
    RemoveBodyObject(body);
    if (body.rb) {
        body.rb->record_ = nullptr;
    }
    // Detaching a part has just put this body on the list through MarkRebuild. All its entries
    // must go before the record is freed on the next line, or the next Sync would follow a
    // dangling pointer.
    std::erase(bodiesToSync, &body);
    bodies.erase(body.id);
    bodyListStale = true;
}

// May list the same body several times, once per changed part. Sync removes the repeats, so it is
// still rebuilt once.
void PhysicsWorld::Impl::MarkRebuild(BodyRecord& body) {
    body.rebuild = true;
    bodiesToSync.push_back(&body);
}

// A flat copy of the `bodies` map in the map's order, refilled on demand after AddBody or
// RemoveBody marked it stale. Code that changes `bodies` elsewhere must set bodyListStale too, or
// the step would use freed records.
const std::vector<BodyRecord*>& PhysicsWorld::Impl::BodyList() {
    if (bodyListStale) {
        bodyList.clear();
        for (auto& [id, body] : bodies) {
            bodyList.push_back(body.get());
        }
        bodyListStale = false;
    }
    return bodyList;
}

void PhysicsWorld::Impl::QueueCollider(Collider& c) {
    pendingColliders[c.InstanceId()] = Handle<Collider>(&c);
}

// Detach must come first: it takes the object out of the world and drops the pairs that point at
// this record. `rec` is dead once the erase returns.
void PhysicsWorld::Impl::RemoveCollider(ColliderRecord& rec) {
    Detach(rec);
    rec.collider->record_ = nullptr;
    colliders.erase(rec.id);
}

// `touching` holds raw record pointers, so the collider's pairs have to go before its record does;
// no Exit event follows for them. Queued events are flagged instead of erased, because a callback
// can lead here while DispatchContacts is indexing that list.
void PhysicsWorld::Impl::DropPairsOf(uint64_t colliderId) {
    std::erase_if(touching, [colliderId](const KeyedPair& p) {
        return p.first.a == colliderId || p.first.b == colliderId;
    });
    for (ContactEvent& e : events) {
        if (e.idA == colliderId || e.idB == colliderId) {
            e.dead = true;
        }
    }
}

// Looks for the nearest rigidbody at or above the collider and stops there, even if that one is
// disabled or belongs to another world: the collider then becomes static instead of passing to a
// body further up. A rigidbody without a record yet also gives null; AddBody queues its colliders
// again once it has one.
BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->Parent()) {
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) {
            return rb->world_ == &owner && rb->IsActiveAndEnabled() ? rb->record_ : nullptr;
        }
    }
    return nullptr;
}

// A solid collider with a body gets no Bullet object of its own: it becomes a part of the body's
// shape at the rebuild. Triggers and colliders without a body get their own object at once. Both
// lists stay sorted by id, so the order of a compound's children does not depend on the order in
// which colliders arrived.
void PhysicsWorld::Impl::Attach(ColliderRecord& rec, BodyRecord* body) {
    rec.owner = body;
    rec.trigger = rec.collider->IsTrigger();
    if (body && !rec.trigger) {
        auto at = std::lower_bound(body->parts.begin(), body->parts.end(), &rec,
                                   [](auto* x, auto* y) { return x->id < y->id; });
        body->parts.insert(at, &rec);
        MarkRebuild(*body);
        return;
    }
    if (body) {
        auto at = std::lower_bound(body->triggers.begin(), body->triggers.end(), &rec,
                                   [](auto* x, auto* y) { return x->id < y->id; });
        body->triggers.insert(at, &rec);
    }
    BuildOwnObject(rec);
    AddOwnObject(rec);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& rec) {
    if (BodyRecord* body = rec.owner) {
        // `rec.trigger` still holds the kind the record was attached as, even if the collider's
        // setting has changed since, so it names the list the record really is in. Attach reads
        // the new setting.
        auto& list = rec.trigger ? body->triggers : body->parts;
        list.erase(std::remove(list.begin(), list.end(), &rec), list.end());
        if (!rec.trigger) {
            // The body's object may use the part's shape itself, which can be freed before the
            // rebuild: the object leaves the world now and comes back rebuilt before the next
            // step.
            RemoveBodyObject(*body);
            MarkRebuild(*body);
        }
    }
    RemoveOwnObject(rec);
    // The object points at the compound, so it is freed before it.
    rec.object.reset();
    rec.compound.reset();
    rec.owner = nullptr;
    // A change of owner or kind comes through here as well, so a pair that goes on touching is
    // reported as Enter again after the next step.
    DropPairsOf(rec.id);
}

// Builds shape and object from the collider's present state but leaves the object out of the
// world; callers follow up with AddOwnObject. The old object has to leave first, since the shape
// it uses is replaced here.
void PhysicsWorld::Impl::BuildOwnObject(ColliderRecord& rec) {
    RemoveOwnObject(rec);
    const Transform& t = rec.collider->transform();
    rec.builtShape = rec.collider->Shape();
    rec.builtScale = Abs(t.LossyScale());
    rec.shape = BuildShape(rec.builtShape, rec.builtScale, rec.volume);
    // A fresh id makes LastAnswer reject overlap answers found with the old shape, even when
    // neither pose has changed.
    rec.shapeId = ++shapesBuilt;
    // The shape is the object's own unless the collider's centre is off its transform's origin:
    // only then does a compound carry the offset (a compound costs Bullet an extra algorithm
    // and manifold bookkeeping per pair).
    const Vector3 offset = Vector3::Scale(rec.builtShape.center, rec.builtScale);
    btCollisionShape* shape = rec.shape.get();
    rec.compound.reset();
    // The offset is in scaled units: centre (0, 0.5, 0) at scale 2 puts the child at (0, 1, 0).
    if (!(offset == Vector3::Zero())) {
        rec.compound = std::make_unique<btCompoundShape>(false, 1);
        rec.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)),
                                    rec.shape.get());
        shape = rec.compound.get();
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    rec.object = std::make_unique<btRigidBody>(info);
    rec.proxy = {};
    rec.proxy.collider = &rec;
    rec.object->setUserPointer(&rec.proxy);
    // Bullet marks a body of mass 0 as static when it is constructed. Both kind bits are cleared
    // so that exactly one of them is set below.
    int flags = rec.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rec.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (rec.owner) {
        // Kinematic puts the trigger among the objects DynamicsWorld visits in each step, and
        // DISABLE_DEACTIVATION keeps it from falling asleep while its body moves. A static object
        // is left out of those walks.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rec.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    // Must be settled before AddOwnObject: DynamicsWorld decides whether an object is fixed or
    // moving when it joins and does not look again.
    rec.object->setCollisionFlags(flags);
    rec.object->setFriction(rec.collider->Material().friction);
    rec.object->setRestitution(rec.collider->Material().bounciness);
    rec.layer = ClampLayer(rec.collider->gameObject().Layer());
    btTransform pose = PoseOf(t);
    rec.object->setWorldTransform(pose);
    // Both poses are set alike, so no motion is implied between them.
    rec.object->setInterpolationWorldTransform(pose);
    rec.seenVersion = t.Version();
}

void PhysicsWorld::Impl::AddOwnObject(ColliderRecord& rec) {
    if (rec.object && !rec.inWorld) {
        // Group and mask play no part in pairing, because the overlap filter callback is asked
        // instead.
        world.addRigidBody(rec.object.get(), btBroadphaseProxy::AllFilter,
                           btBroadphaseProxy::AllFilter);
        rec.inWorld = true;
    }
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderRecord& rec) {
    if (rec.object && rec.inWorld) {
        // Must run before the removal, since WakeAround does nothing for an object without a
        // broadphase handle. A body asleep on this collider would otherwise stay asleep in
        // mid-air.
        WakeAround(*rec.object);
        world.removeRigidBody(rec.object.get());
        rec.inWorld = false;
    }
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderRecord& rec) {
    const Transform& t = rec.collider->transform();
    // The object was put at the transform's pose when it last saw this version (nothing else
    // moves it: Bullet does not move static or kinematic objects).
    const uint64_t version = t.Version();
    if (version == rec.seenVersion) {
        return;
    }
    btTransform pose = PoseOf(t);
    rec.seenVersion = version;
    // A new version does not have to mean a new pose: a transform may have been moved away and
    // back. The object is then left alone and no neighbour is woken.
    if (pose == rec.object->getWorldTransform()) {
        return;
    }
    // WakeAround goes by the object's present pose, so it is called on both sides of the move:
    // here for bodies that rested on the old place, and below for those at the new one. A trigger
    // riding on a body wakes nobody.
    if (!rec.owner) {
        WakeAround(*rec.object);
    }
    rec.object->setWorldTransform(pose);
    rec.object->setInterpolationWorldTransform(pose);
    if (rec.inWorld) {
        // Needed for a static object above all, because the step's walk over the boxes does not
        // visit it.
        world.updateSingleAabb(rec.object.get());
        if (!rec.owner) {
            WakeAround(*rec.object);
        } else {
            // A trigger riding on a body: kinematic and never asleep, so its box is updated in
            // every step.
            world.BoxIsCurrent(*rec.object);
        }
    }
}

// Wakes the dynamic bodies whose broadphase boxes overlap the object's box, so that sleeping ones
// notice that their surroundings changed. Static and kinematic objects are passed over, as the
// simulation does not move them.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& obj) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!o->isStaticOrKinematicObject()) {
                o->activate(true);
            }
            return true;
        }
    } waker;
    if (!obj.getBroadphaseHandle()) {
        return;
    }
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    // Widens the box by 4 x 0.01 = 0.04 on each side, so that bodies resting at a small distance
    // are reached too.
    btVector3 margin(kContactOffset * 4, kContactOffset * 4, kContactOffset * 4);
    broadphase.aabbTest(lo - margin, hi + margin, waker);
}

// Tells whether a part no longer sits where the last rebuild put it. The scale must match exactly.
// Position and rotation get a tolerance, because the relative pose is worked out anew from two
// world poses and picks up rounding as the body moves about.
bool PhysicsWorld::Impl::PartPoseChanged(BodyRecord& body, const ColliderRecord& part) {
    const Transform& pt = part.collider->transform();
    const Transform::Pose pp = pt.WorldPose();
    if (!(Abs(pp.scale) == part.builtScale)) {
        return true;
    }
    // A collider on the body's own transform cannot move against it, so the scale was all there
    // was to compare.
    if (&pt == &body.rb->transform()) {
        return false;
    }
    const Transform::Pose& bp = body.pose.Of(body.rb->transform());
    Quaternion inv = Quaternion::Inverse(bp.rotation);
    btTransform rel(ToBt(inv * pp.rotation), ToBt(inv * (pp.position - bp.position)));
    // The origin of localToBody includes the collider's scaled centre, which is taken off again so
    // that two transform positions are compared. An unturned part with origin (1, 0.5, 0) and
    // centre (0, 0.5, 0) is expected at (1, 0, 0).
    const btVector3 expected =
        part.localToBody.getOrigin() -
        part.localToBody.getBasis() * ToBt(Vector3::Scale(part.builtShape.center, part.builtScale));
    btVector3 d = rel.getOrigin() - expected;
    btQuaternion q0 = rel.getRotation(), q1 = part.localToBody.getRotation();
    // 1e-10 is a squared length, so the position may be off by 1e-5. The inner fabs is there
    // because q and -q are the same rotation: a dot product of -1 means no change.
    return d.length2() > btScalar(1e-10) || std::fabs(std::fabs(q0.dot(q1)) - 1) > btScalar(1e-6);
}

// Builds the body's shape and object anew from its parts, carrying over velocity and sleep. The
// order matters: the old state is read, the old object leaves the world, the parts' shapes are
// replaced, the centre of mass follows from them, and the compound and the pose depend on that
// centre.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& body) {
    Rigidbody& rb = *body.rb;
    // A body without an object starts from the velocities kept in the component, which
    // RemoveBodyObject also writes. With an object, the live values below take their place.
    btVector3 linear = ToBt(rb.velocity_), angular = ToBt(rb.angularVelocity_);
    int activation = ACTIVE_TAG;
    if (body.object) {
        linear = body.object->getLinearVelocity();
        angular = body.object->getAngularVelocity();
        // Has to be read before RemoveBodyObject: its WakeAround also finds this body's own box
        // and would wake it.
        activation = body.object->getActivationState();
    }
    RemoveBodyObject(body);

    const Transform& bt = rb.transform();
    Vector3 bodyPos = bt.Position();
    Quaternion bodyRot = bt.Rotation();
    Quaternion inv = Quaternion::Inverse(bodyRot);
    body.builtScale = Abs(bt.LossyScale());

    float totalVolume = 0;
    btVector3 weighted(0, 0, 0);
    for (ColliderRecord* part : body.parts) {
        const Transform& pt = part->collider->transform();
        part->builtShape = part->collider->Shape();
        part->builtScale = Abs(pt.LossyScale());
        part->shape = BuildShape(part->builtShape, part->builtScale, part->volume);
        part->shapeId = ++shapesBuilt;
        part->layer = ClampLayer(pt.gameObject().Layer());
        Quaternion relRot = &pt == &bt ? Quaternion::Identity() : inv * pt.Rotation();
        Vector3 relPos = &pt == &bt ? Vector3::Zero() : inv * (pt.Position() - bodyPos);
        Vector3 offset =
            relPos + relRot * Vector3::Scale(part->builtShape.center, part->builtScale);
        part->localToBody = btTransform(ToBt(relRot), ToBt(offset));
        // A version no transform is expected to have, so the next Sync that visits the body
        // compares this part's pose once before skipping it.
        part->partCheckedVersion = ~uint64_t(0);
        totalVolume += part->volume;
        weighted += part->localToBody.getOrigin() * btScalar(part->volume);
    }
    // One part gives its centre directly, as multiplying by the volume and dividing again could
    // round it. Several parts are weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give
    // (0 + 12) / 4 = 3.
    if (body.parts.size() == 1) {
        body.centerOfMass = body.parts.front()->localToBody.getOrigin();
    } else if (totalVolume > 0) {
        body.centerOfMass = weighted / btScalar(totalVolume);
    } else {
        body.centerOfMass = btVector3(0, 0, 0);
    }

    // A body of one part whose pose is the body's own (its centre is the centre of mass, so
    // only a turned part is off it) uses the part's shape itself; several parts or a turned part
    // need a compound.
    body.compound.reset();
    body.placeholder.reset();
    btCollisionShape* shape = nullptr;
    float friction = 0, bounciness = 0;
    for (ColliderRecord* part : body.parts) {
        friction += part->collider->Material().friction;
        bounciness += part->collider->Material().bounciness;
    }
    if (body.parts.size() == 1 &&
        body.parts.front()->localToBody.getBasis() == btMatrix3x3::getIdentity()) {
        shape = body.parts.front()->shape.get();
    } else if (!body.parts.empty()) {
        body.compound = std::make_unique<btCompoundShape>(false, int(body.parts.size()));
        for (ColliderRecord* part : body.parts) {
            btTransform child = part->localToBody;
            // The object's origin is the centre of mass, so children are placed relative to it and
            // not to the body's transform.
            child.setOrigin(child.getOrigin() - body.centerOfMass);
            body.compound->addChildShape(child, part->shape.get());
        }
        shape = body.compound.get();
    }
    if (body.parts.empty()) {
        // Bullet needs some shape even for a body without parts. The sphere lends it an inertia
        // but touches nothing: InfoOf reports such a body as empty, and contact response is turned
        // off below.
        body.placeholder = std::make_unique<btSphereShape>(btScalar(0.25));
        shape = body.placeholder.get();
        friction = PhysicMaterial{}.friction;
    } else {
        // Friction and bounciness are plain averages over the parts, not weighted by volume, since
        // one Bullet object holds one value of each. Parts with friction 0.2 and 0.6 both act with
        // 0.4.
        friction /= float(body.parts.size());
        bounciness /= float(body.parts.size());
    }

    body.motion = rb.IsKinematic() ? Motion::Kinematic : Motion::Dynamic;
    body.layer = ClampLayer(rb.gameObject().Layer());
    // Bullet treats mass 0 as immovable, so a dynamic body gets at least 1e-6 to stay dynamic. A
    // kinematic body must have 0.
    btScalar mass = body.motion == Motion::Dynamic ? std::max(btScalar(rb.Mass()), btScalar(1e-6))
                                                   : btScalar(0);
    btVector3 inertia(0, 0, 0);
    if (body.motion == Motion::Dynamic) {
        if (body.parts.size() == 1) {
            body.parts.front()->shape->calculateLocalInertia(mass, inertia);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = friction;
    info.m_restitution = bounciness;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    body.object = std::make_unique<btRigidBody>(info);
    body.object->setUserPointer(&body.proxy);
    body.object->setFlags(BT_DISABLE_WORLD_GRAVITY);  // and no gyroscopic terms
    int flags = body.object->getCollisionFlags();
    if (body.parts.empty()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (body.motion == Motion::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.object->setActivationState(DISABLE_DEACTIVATION);
    } else if (activation == ISLAND_SLEEPING) {
        // A new object starts awake. A body that slept before goes back to sleep, so a rebuild
        // alone does not set a resting body in motion.
        body.object->setActivationState(ISLAND_SLEEPING);
    }
    body.object->setCollisionFlags(flags);
    // Bullet turns this acceleration into a force using the mass given above.
    // BT_DISABLE_WORLD_GRAVITY keeps addRigidBody from replacing it with the world's gravity,
    // which is zero.
    body.object->setGravity(rb.UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    body.object->setLinearFactor(LinearFactor(rb.Constraints()));
    body.object->setAngularFactor(AngularFactor(rb.Constraints()));
    btTransform pose = ObjectPose(body, bodyPos, bodyRot);
    body.object->setWorldTransform(pose);
    body.object->setInterpolationWorldTransform(pose);
    // The new object is at rest, so the velocity is put back without its frozen axes. A kinematic
    // body gets none here, as ApplyPending sets its velocity before each step.
    if (body.motion == Motion::Dynamic) {
        body.object->setLinearVelocity(linear * LinearFactor(rb.Constraints()));
        body.object->setAngularVelocity(angular * AngularFactor(rb.Constraints()));
    }
    AddBodyObject(body);
    // Marks the pose used here as seen, so the next Sync does not take it for a move by game code.
    body.seenVersion = bt.Version();
    body.rebuild = false;

    // Triggers riding on the body follow its kind.
    for (ColliderRecord* trig : body.triggers) {
        BuildOwnObject(*trig);
        AddOwnObject(*trig);
    }
}

void PhysicsWorld::Impl::AddBodyObject(BodyRecord& body) {
    if (body.object && !body.inWorld) {
        world.addRigidBody(body.object.get(), btBroadphaseProxy::AllFilter,
                           btBroadphaseProxy::AllFilter);
        body.inWorld = true;
    }
}

void PhysicsWorld::Impl::RemoveBodyObject(BodyRecord& body) {
    if (body.object && body.inWorld) {
        // Keeps the velocity in the component while there is no object. A rigidbody that is
        // disabled and enabled again gets a new record, and RebuildBody starts it from these
        // values.
        if (body.rb && body.motion == Motion::Dynamic) {
            body.rb->velocity_ = FromBt(body.object->getLinearVelocity());
            body.rb->angularVelocity_ = FromBt(body.object->getAngularVelocity());
        }
        WakeAround(*body.object);
        world.removeRigidBody(body.object.get());
        body.inWorld = false;
    }
}

void PhysicsWorld::Impl::TeleportBody(BodyRecord& body) {
    const Transform& t = body.rb->transform();
    const Transform::Pose& tp = body.pose.Of(t);
    btTransform pose = ObjectPose(body, tp.position, tp.rotation);
    // Stored before the early return, so a version that brought no new pose is not examined again.
    body.seenVersion = t.Version();
    if (pose == body.object->getWorldTransform()) {
        return;
    }
    body.object->setWorldTransform(pose);
    // Setting both poses makes this a jump with no velocity implied. A dynamic body keeps the
    // velocity it had; a kinematic one is stopped below.
    body.object->setInterpolationWorldTransform(pose);
    if (body.motion == Motion::Kinematic) {
        body.object->setLinearVelocity(btVector3(0, 0, 0));
        body.object->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Awake, the body gets its box refreshed by the next step; asleep, it would be skipped there
    // and keep the box of its old place.
    body.object->activate(true);
}

// A kinematic body whose transform game code moved (a tween, a parent's move) makes that move
// during the next step with the velocity it implies, as MovePosition would, so it pushes and
// carries what it touches. A jump too far for one step is a placement (a room put in place, a
// reset) and stays a teleport, and so is the move of a body that carries a dynamic body parented
// under it: that body follows the parent's transform already and must not also be dragged along.
bool PhysicsWorld::Impl::MoveKinematicToTransform(BodyRecord& body) {
    constexpr float kMaxMovePerStep = 0.5f;
    Rigidbody& rb = *body.rb;
    // A move that is already pending takes precedence. Returning false makes the caller teleport
    // the object to the transform, and ApplyPending then carries out the pending move from there.
    if (body.motion != Motion::Kinematic ||
        (body.pendingSet && (rb.pending_.position || rb.pending_.rotation))) {
        return false;
    }
    const Transform& t = rb.transform();
    const Transform::Pose& tp = body.pose.Of(t);
    const btTransform& current = body.object->getWorldTransform();
    Vector3 from = TransformPosition(body, current);
    // Measured from where the object is now: 0.4 units becomes a move, 0.6 a teleport. Rotation
    // has no limit of its own.
    if ((tp.position - from).Magnitude() > kMaxMovePerStep) {
        return false;
    }
    for (const BodyRecord* other : BodyList()) {
        if (other->motion == Motion::Dynamic && other != &body &&
            other->rb->transform().IsChildOf(t)) {
            return false;
        }
    }
    // The object itself stays put until ApplyPending moves it. Storing the version keeps a further
    // Sync before that step, such as a raycast's, from handling the same move twice.
    rb.pending_.position = tp.position;
    rb.pending_.rotation = tp.rotation;
    body.pendingSet = true;
    body.seenVersion = t.Version();
    return true;
}

// Taking the objects out and adding them again makes the broadphase form its pairs anew, which
// asks the filter under the new matrix. Removal also wakes the bodies nearby, so sleeping ones
// react to the change. Records without an object are passed over by the helpers.
void PhysicsWorld::Impl::ReaddAll() {
    for (auto& [id, rec] : colliders) {
        RemoveOwnObject(*rec);
    }
    for (auto& [id, body] : bodies) {
        RemoveBodyObject(*body);
    }
    for (auto& [id, body] : bodies) {
        AddBodyObject(*body);
    }
    for (auto& [id, rec] : colliders) {
        AddOwnObject(*rec);
    }
}

void PhysicsWorld::Impl::CollectBelow(const Transform& t, Below& out) {
    for (const auto& c : t.gameObject().Components()) {
        if (auto* col = bh::detail::ComponentCast<Collider>(c.get())) {
            out.colliders.push_back(col);
        } else if (auto* rb = bh::detail::ComponentCast<Rigidbody>(c.get())) {
            out.bodies.push_back(rb);
        }
    }
    for (const Transform* child : t.Children()) {
        CollectBelow(*child, out);
    }
}

// Caches the colliders and rigidbodies at or below a transform, so a subtree that moves in each
// frame is walked once per scene structure. A new StructureVersion drops the whole cache, as its
// raw pointers may belong to components or transforms that have left. Do not keep the returned
// reference across such a change.
const PhysicsWorld::Impl::Below& PhysicsWorld::Impl::ComponentsBelow(const Transform& t) {
    const uint64_t version = owner.scene_.StructureVersion();
    if (version != componentsBelowVersion) {
        componentsBelow.clear();
        componentsBelowVersion = version;
    }
    auto [it, fresh] = componentsBelow.try_emplace(&t);
    if (fresh) {
        CollectBelow(t, it->second);
    }
    return it->second;
}

// Brings the Bullet world up to date in an order where each stage feeds later ones. Removing a
// body queues its colliders, adding one queues those below it, and attaching or detaching a part
// lists its body for a rebuild. Bodies come last, so each is rebuilt once however many of its
// parts changed. Step, SyncTransforms and Raycast all run this.
void PhysicsWorld::Impl::Sync() {
    if (matrixChanged) {
        // Handled before anything else, so objects added later in this pass are filtered by the
        // new matrix from the start.
        matrixChanged = false;
        ReaddAll();
    }
    // Only colliders and bodies on or below a transform the scene lists as changed (moved,
    // re-parented, re-layered or queued for destruction) can need a look, and bodies to
    // rebuild: the others are not visited.
    owner.scene_.TakeChangedTransforms(changedTransforms);
    changedRecords.clear();
    for (const Transform* t : changedTransforms) {
        const Below& below = ComponentsBelow(*t);
        for (Collider* col : below.colliders) {
            if (col->record_ && col->world_ == &owner) {
                // The same record turns up twice when both a parent and its child are listed as
                // changed; sortUnique drops the repeats.
                changedRecords.push_back(col->record_);
            }
        }
        for (Rigidbody* rb : below.bodies) {
            if (rb->record_ && rb->world_ == &owner) {
                bodiesToSync.push_back(rb->record_);
            }
        }
    }
    // The lists hold a few records in a frame of play: an insertion sort orders them without
    // the general sort's set-up.
    auto sortUnique = [](auto& list) {
        // A long list is sorted here, and the insertion pass below then finds nothing to shift.
        // std::unique removes neighbouring repeats alone, so the order is needed for that as much
        // as for handling records by id.
        if (list.size() > 16) {
            std::sort(list.begin(), list.end(),
                      [](const auto* x, const auto* y) { return x->id < y->id; });
        }
        for (size_t i = 1; i < list.size(); ++i) {
            auto* rec = list[i];
            size_t j = i;
            for (; j > 0 && rec->id < list[j - 1]->id; --j) {
                list[j] = list[j - 1];
            }
            list[j] = rec;
        }
        list.erase(std::unique(list.begin(), list.end()), list.end());
    };
    sortUnique(changedRecords);

    // Components destroyed this frame leave the world now; the records of the others stay
    // until the queued colliders are looked at below. (A component queued for destruction
    // lists its transform, and an object queued for destruction the top of its subtree.)
    std::erase_if(changedRecords, [this](ColliderRecord* rec) {
        if (Alive(rec->handle.Get())) {
            return false;
        }
        // The record is freed here and leaves the list with it, because the list is read twice
        // more below.
        RemoveCollider(*rec);
        return true;
    });
    // Collected into a list of their own because RemoveBody erases from bodiesToSync, which would
    // upset a loop running over it.
    deadBodies.clear();
    for (BodyRecord* body : bodiesToSync) {
        if (!Alive(body->handle.Get())) {
            deadBodies.push_back(body);
        }
    }
    sortUnique(deadBodies);
    for (BodyRecord* body : deadBodies) {
        // The body's living colliders are queued, so they find their new owner further down in
        // this same pass.
        RemoveBody(*body, true);
    }

    // New bodies, then colliders whose attachment must be decided.
    if (!pendingBodies.empty()) {
        // Moved out before the loop, so that anything queued meanwhile lands in the fresh map
        // instead of the one being walked. The clear puts the moved-from map into a known state.
        auto newBodies = std::move(pendingBodies);
        pendingBodies.clear();
        for (auto& [id, h] : newBodies) {
            Rigidbody* rb = h.Get();
            // Much can have happened since the rigidbody was queued: it may have been destroyed,
            // disabled, moved to another world or given a record already.
            if (Alive(rb) && rb->world_ == &owner && !rb->record_ && rb->IsActiveAndEnabled()) {
                AddBody(*rb);
            }
        }
    }
    // Static colliders: moves, layer changes, new parents.
    for (ColliderRecord* rec : changedRecords) {
        const uint64_t id = rec->id;
        // Colliders with an owner are looked at together with their body at the end.
        if (rec->owner) {
            continue;
        }
        const Transform& t = rec->collider->transform();
        if (t.Version() != rec->seenVersion) {
            // A new parent can bring a rigidbody above the collider, and a new scale needs a new
            // shape, so both go through the queue. What remains is a plain move, for which the
            // existing object is placed again.
            if (FindOwner(*rec->collider) || !(Abs(t.LossyScale()) == rec->builtScale)) {
                pendingColliders[id] = rec->handle;
            } else {
                PlaceOwnObject(*rec);
            }
        }
        if (ClampLayer(rec->collider->gameObject().Layer()) != rec->layer) {
            // The object leaves and returns around the change of layer, so the broadphase asks the
            // filter again with the new one.
            RemoveOwnObject(*rec);
            rec->layer = ClampLayer(rec->collider->gameObject().Layer());
            AddOwnObject(*rec);
        }
    }
    if (!pendingColliders.empty()) {
        auto queued = std::move(pendingColliders);
        pendingColliders.clear();
        for (auto& [id, h] : queued) {
            Collider* c = h.Get();
            if (!c) {
                continue;
            }
            ColliderRecord* rec = c->record_;
            // Being queued does not mean the collider is still wanted. One that was disabled or
            // destroyed since loses its record if it has one, and gets none if it does not.
            if (c->IsDestroyed() || c->world_ != &owner || !c->IsActiveAndEnabled()) {
                if (rec) {
                    RemoveCollider(*rec);
                }
                continue;
            }
            BodyRecord* desired = FindOwner(*c);
            if (!rec) {
                auto fresh = std::make_unique<ColliderRecord>();
                fresh->collider = c;
                fresh->handle = h;
                fresh->id = id;
                rec = fresh.get();
                c->record_ = rec;
                colliders[id] = std::move(fresh);
                Attach(*rec, desired);
            } else if (rec->owner != desired || rec->trigger != c->IsTrigger()) {
                // A new owner or a switch between solid and trigger needs another kind of object,
                // so the record is detached and attached from scratch. Its touching pairs are
                // dropped on the way.
                Detach(*rec);
                Attach(*rec, desired);
            } else if (desired && !rec->trigger) {
                MarkRebuild(*desired);  // the part's shape or material changed
            } else {
                // Same owner and kind, but shape or material may differ: the object is replaced
                // while the record and its touching pairs stay. A contact that lasts through this
                // goes on without a new Enter.
                BuildOwnObject(*rec);
                AddOwnObject(*rec);
            }
        }
    }

    // The bodies with a part or trigger that changed, those below changed transforms and those
    // to rebuild, in id order.
    for (ColliderRecord* rec : changedRecords) {
        if (rec->owner) {
            bodiesToSync.push_back(rec->owner);
        }
    }
    sortUnique(bodiesToSync);
    // The list is swapped out and emptied before the loop, so a body marked while it runs would
    // wait for the next Sync rather than change the list being walked. Both vectors keep their
    // storage for reuse.
    syncing.swap(bodiesToSync);
    bodiesToSync.clear();
    for (BodyRecord* body : syncing) {
        BodyRecord& b = *body;
        if (!b.rebuild) {
            // The scale was the built one when the body last saw its transform: while that
            // transform's version stays, it still is.
            const Transform& bt = b.rb->transform();
            const bool moved = bt.Version() != b.seenVersion;
            if ((moved && !(Abs(b.pose.Of(bt).scale) == b.builtScale)) ||
                ClampLayer(b.rb->gameObject().Layer()) != b.layer) {
                // The shapes hold the old scale, so a new one needs new shapes. A new layer also
                // takes this path: the rebuild adds the object to the world again, and the filter
                // is asked anew.
                b.rebuild = true;
            } else {
                for (ColliderRecord* part : b.parts) {
                    const Transform& pt = part->collider->transform();
                    // A collider on the body's own transform moves with it, and its scale was
                    // covered by the test above.
                    if (&pt == &bt) {
                        continue;
                    }
                    // Its pose in the body is what it was when last found unchanged while
                    // neither it nor anything above it moved.
                    const uint64_t version = pt.Version();
                    if (version == part->partCheckedVersion) {
                        continue;
                    }
                    if (PartPoseChanged(b, *part)) {
                        b.rebuild = true;
                        break;
                    }
                    part->partCheckedVersion = version;
                }
            }
        }
        if (b.rebuild) {
            RebuildBody(b);
        } else if (b.rb->transform().Version() != b.seenVersion) {
            // AfterStep and RebuildBody store the version of the pose they leave behind, so a
            // difference here comes from other code having moved the transform.
            if (!MoveKinematicToTransform(b)) {
                TeleportBody(b);
            }
        }
        // Triggers take their pose from their own transforms and not from the body's object. After
        // a rebuild they have just been built, and PlaceOwnObject returns at the version test.
        for (ColliderRecord* trig : b.triggers) {
            PlaceOwnObject(*trig);
            if (ClampLayer(trig->collider->gameObject().Layer()) != trig->layer) {
                RemoveOwnObject(*trig);
                trig->layer = ClampLayer(trig->collider->gameObject().Layer());
                AddOwnObject(*trig);
            }
        }
    }
    syncing.clear();
}

// Turns what game code asked for since the last step into velocity and pose, just before the
// simulation. Needs body.object, so Sync must have run. A kinematic body follows its move alone,
// and its pending forces are discarded; a dynamic body gets forces, drag and the limit on its
// spin.
void PhysicsWorld::Impl::ApplyPending(BodyRecord& body, float dt) {
    Rigidbody& rb = *body.rb;
    // Read where it is and cleared after use (nothing here can add to it). Not read at all
    // when nothing was added since the last step: it is empty then.
    Rigidbody::Pending& p = rb.pending_;
    const bool pending = body.pendingSet;
    body.pendingSet = false;
    btRigidBody& o = *body.object;
    // Taken before this step's forces and the solver change it. GatherContacts reports it as the
    // velocity the body came in with.
    body.preStepVelocity = FromBt(o.getLinearVelocity());
    if (body.motion == Motion::Kinematic) {
        btTransform current = o.getWorldTransform();
        if (pending && (p.position || p.rotation)) {
            btTransform target = MoveTarget(body, p.position, p.rotation, current);
            // The step starts by working out the move's velocity from `current` to `target`
            // (as calculateVelocity does) for a body that answers contacts, so only its linear
            // part is needed here (for the contacts' relative velocity); a body the step leaves
            // alone gets both.
            btVector3 linear = (target.getOrigin() - current.getOrigin()) / dt;
            o.setLinearVelocity(linear);
            if (!detail::DynamicsWorld::SavesKinematicState(o)) {
                btVector3 angular;
                btTransformUtil::calculateVelocity(current, target, dt, linear, angular);
                o.setLinearVelocity(linear);
                o.setAngularVelocity(angular);
            }
            // Bullet derives a kinematic body's velocity from its interpolation pose to its world
            // pose, so the old pose goes into the first and the target into the second. A move of
            // 0.1 in a step of 0.02 comes out as 5 units per second.
            o.setInterpolationWorldTransform(current);
            o.setWorldTransform(target);
            body.preStepVelocity = FromBt(linear);
        } else {
            // A body without a move has to be stopped here, or it would keep the velocity of its
            // last move and go on dragging what touches it.
            o.setLinearVelocity(btVector3(0, 0, 0));
            o.setAngularVelocity(btVector3(0, 0, 0));
            body.preStepVelocity = Vector3::Zero();
        }
        if (pending) {
            p = {};
        }
        return;
    }

    if (pending && (p.position || p.rotation)) {
        btTransform target = MoveTarget(body, p.position, p.rotation, o.getWorldTransform());
        // For a dynamic body a requested move is a jump: both poses are set, so the velocity is
        // unaffected, and the body is woken to act from its new place.
        o.setWorldTransform(target);
        o.setInterpolationWorldTransform(target);
        o.activate(true);
    }
    // The world inertia depends on the rotation, which may just have changed, and the torques
    // below are applied through it.
    o.updateInertiaTensor();
    if (pending) {
        // Nothing pending changes no velocity (every term is zero).
        const btScalar invMass = o.getInvMass();
        const btVector3 lf = o.getLinearFactor(), af = o.getAngularFactor();
        // Forces and accelerations act over the step, impulses and velocity changes at once;
        // forces and impulses are divided by the mass. For mass 2 and dt 0.02, force 100 adds 1,
        // acceleration 10 adds 0.2, impulse 4 adds 2 and velocity change 3 adds 3. The factor then
        // clears the frozen axes.
        btVector3 dv = (ToBt(p.force) * invMass * dt + ToBt(p.acceleration) * dt +
                        ToBt(p.impulse) * invMass + ToBt(p.velocityChange)) *
                       lf;
        btVector3 dw =
            (o.getInvInertiaTensorWorld() * (ToBt(p.torque) * dt + ToBt(p.torqueImpulse)) +
             ToBt(p.angularAcceleration) * dt + ToBt(p.angularVelocityChange)) *
            af;
        p = {};
        // Forces that cancel out or act along frozen axes leave both changes at zero, and a
        // sleeping body is then not woken.
        if (!dv.isZero() || !dw.isZero()) {
            o.setLinearVelocity(o.getLinearVelocity() + dv);
            o.setAngularVelocity(o.getAngularVelocity() + dw);
            o.activate(true);
        }
    }
    // Drag removes drag x dt of the velocity per step; Bullet damps by (1 - d)^dt.
    auto damping = [dt](float drag) {
        // Drag 2 at dt 0.02 gives keep = 0.96 and d = 1 - 0.96^50, so Bullet's (1 - d)^0.02 comes
        // back to 0.96. The lower bound matters for strong drag: from 50 up at this dt, keep is 0
        // and d is 1, which stops the body instead of reversing it.
        btScalar keep = std::max(btScalar(0), btScalar(1) - btScalar(drag) * dt);
        return btScalar(1) - std::pow(keep, btScalar(1) / dt);
    };
    // std::pow is costly per body and step, so the result is kept until a drag value or dt differs
    // from the one it was worked out for.
    if (body.dampedDrag != rb.Drag() || body.dampedAngularDrag != rb.AngularDrag() ||
        body.dampedDt != dt) {
        body.dampedDrag = rb.Drag();
        body.dampedAngularDrag = rb.AngularDrag();
        body.dampedDt = dt;
        body.linearDamping = damping(rb.Drag());
        body.angularDamping = damping(rb.AngularDrag());
    }
    o.setDamping(body.linearDamping, body.angularDamping);
    btScalar maxW = std::fabs(rb.MaxAngularVelocity());
    // Shortens the spin and keeps its axis: (0, 10, 0) with a limit of 7 becomes (0, 7, 0). A zero
    // vector cannot pass this test, so normalized() is not asked to divide by a length of 0.
    if (o.getAngularVelocity().length2() > maxW * maxW) {
        o.setAngularVelocity(o.getAngularVelocity().normalized() * maxW);
    }
}

void PhysicsWorld::Impl::AfterStep(BodyRecord& body) {
    btRigidBody& o = *body.object;
    Transform& t = body.rb->transform();
    if (body.motion == Motion::Dynamic) {
        // A sleeping body has not moved. Leaving its transform alone also keeps the version as it
        // is, so the next Sync has nothing to do for it.
        if (!o.isActive()) {
            return;
        }
        // The factors and the limit are applied once more because the simulation has changed the
        // velocities since ApplyPending. Otherwise a spin gained from a contact could go into the
        // next step above the limit.
        o.setLinearVelocity(o.getLinearVelocity() * o.getLinearFactor());
        o.setAngularVelocity(o.getAngularVelocity() * o.getAngularFactor());
        btScalar maxW = std::fabs(body.rb->MaxAngularVelocity());
        if (o.getAngularVelocity().length2() > maxW * maxW) {
            o.setAngularVelocity(o.getAngularVelocity().normalized() * maxW);
        }
    }
    const btTransform& pose = o.getWorldTransform();
    Vector3 pos = TransformPosition(body, pose);
    Quaternion rot = FromBt(pose.getRotation());
    // A dynamic body's pose comes from the simulation and is written back each time. A kinematic
    // one is often already where its transform is, as when the move came from the transform
    // itself, and is written when the two differ.
    if (body.motion == Motion::Dynamic) {
        t.SetPositionAndRotation(pos, rot);
    } else if (const Transform::Pose& tp = body.pose.Of(t);
               !(tp.position == pos) || !(tp.rotation == rot)) {
        t.SetPositionAndRotation(pos, rot);
    }
    // Marks the write above as seen; without it the next Sync would take the simulation's own
    // result for a move by game code.
    body.seenVersion = t.Version();
}

// Bullet calls this for each pair its broadphase holds. Solid pairs go to Bullet's narrowphase,
// which makes the manifolds; trigger pairs get a yes or no test and no manifold, so the solver
// does not see them. The filter turns away pairs of two triggers, so if object 0 is a trigger the
// other one is solid. The cast holds because the callback is installed on Impl's own dispatcher
// alone.
void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const detail::Proxy* p0 = ProxyOf(o0);
    const detail::Proxy* p1 = ProxyOf(o1);
    const bool trigger0 = p0 && p0->collider && p0->collider->trigger;
    const bool trigger1 = p1 && p1->collider && p1->collider->trigger;
    if (!trigger0 && !trigger1) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Tested whether or not the objects sleep: without a manifold nothing else remembers the
    // overlap, and a sleeping pair answers as it did when it fell asleep.
    static_cast<Dispatcher&>(dispatcher)
        .impl->TestTriggerPair(trigger0 ? *o0 : *o1, trigger0 ? *o1 : *o0);
}

namespace {

// Bit for bit the same pose (a sign of zero counts).
bool SamePose(const btTransform& a, const btTransform& b) {
    // Compares the three coordinates and leaves out btVector3's fourth component, which is not
    // part of the pose. A difference in nothing but the sign of a zero costs one repeated test and
    // cannot give a wrong answer.
    auto same = [](const btVector3& x, const btVector3& y) {
        return std::memcmp(static_cast<const btScalar*>(x), static_cast<const btScalar*>(y),
                           3 * sizeof(btScalar)) == 0;
    };
    return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) &&
           same(a.getBasis()[1], b.getBasis()[1]) && same(a.getBasis()[2], b.getBasis()[2]);
}

}  // namespace

// Looks up what the previous step found for the same two colliders. The answer holds while both
// shapes and both poses are the same; otherwise null makes the caller test again. The pointer
// leads into lastAnswers, which stays unchanged while the simulation runs.
const PhysicsWorld::Impl::OverlapAnswer* PhysicsWorld::Impl::LastAnswer(
    const ColliderRecord& trigger, const ColliderRecord& other, const btTransform& triggerPose,
    const btTransform& otherPose) const {
    for (const OverlapAnswer& a : lastAnswers) {
        if (a.trigger == trigger.id && a.other == other.id) {
            return a.triggerShape == trigger.shapeId && a.otherShape == other.shapeId &&
                           SamePose(a.triggerPose, triggerPose) && SamePose(a.otherPose, otherPose)
                       ? &a
                       : nullptr;
        }
    }
    return nullptr;
}

// Tests each convex shape of the trigger against each one of the other object and lists the pairs
// that overlap. Runs inside stepSimulation, so it only records; the events are made afterwards in
// GatherContacts.
void PhysicsWorld::Impl::TestTriggerPair(const btCollisionObject& trigger,
                                         const btCollisionObject& other) {
    const detail::Proxy* triggerProxy = ProxyOf(&trigger);
    const detail::Proxy* otherProxy = ProxyOf(&other);
    auto eachTriggerShape = [&](int triggerChild, const btConvexShape& triggerShape,
                                const btTransform& triggerPose) {
        ColliderRecord* t = ResolveCollider(triggerProxy, triggerChild);
        if (!t) {
            return;
        }
        // The trigger's box is the same for all shapes of the other object, so it is worked out
        // once, and not at all when the previous answers cover them.
        btVector3 tMin, tMax;
        bool tBox = false;
        auto eachOtherShape = [&](int otherChild, const btConvexShape& otherShape,
                                  const btTransform& otherPose) {
            ColliderRecord* o = ResolveCollider(otherProxy, otherChild);
            if (!o || o == t || o->trigger) {
                return;
            }
            bool overlaps = false;
            if (const OverlapAnswer* last = LastAnswer(*t, *o, triggerPose, otherPose)) {
                overlaps = last->overlaps;
            } else {
                if (!tBox) {
                    triggerShape.getAabb(triggerPose, tMin, tMax);
                    tBox = true;
                }
                btVector3 oMin, oMax;
                otherShape.getAabb(otherPose, oMin, oMax);
                // The box test is cheap and comes first, so the distance query is skipped for
                // shapes whose boxes are apart.
                overlaps =
                    TestAabbAgainstAabb2(tMin, tMax, oMin, oMax) &&
                    detail::ConvexShapesOverlap(triggerShape, triggerPose, otherShape, otherPose);
            }
            // Stored even when it was taken from the previous step, and also when there is no
            // overlap. The next step sees this step's list alone, so a resting pair left out here
            // would have to be tested again.
            answers.push_back(
                {t->id, o->id, t->shapeId, o->shapeId, triggerPose, otherPose, overlaps});
            if (!overlaps) {
                return;
            }
            // The lower id goes first, as for solid contacts, so one pair has one key whichever
            // side is the trigger and can be matched from step to step.
            const bool tFirst = t->id < o->id;
            Pair p;
            p.a = tFirst ? t : o;
            p.b = tFirst ? o : t;
            p.trigger = true;
            triggerOverlaps.emplace_back(PairKey{p.a->id, p.b->id}, p);
        };
        ForEachConvexChild(*other.getCollisionShape(), other.getWorldTransform(), -1,
                           eachOtherShape);
    };
    ForEachConvexChild(*trigger.getCollisionShape(), trigger.getWorldTransform(), -1,
                       eachTriggerShape);
}

// Turns the step's manifolds and trigger overlaps into one sorted list of touching pairs and
// compares it with the previous step's to queue events. Events and points are appended, so several
// steps may pass before DispatchContacts delivers them all.
void PhysicsWorld::Impl::GatherContacts() {
    // The points in manifold order, then grouped by pair (a stable sort keeps each pair's points
    // in manifold order, so their sums come out the same whatever the grouping).
    gathered.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) {
            continue;
        }
        const detail::Proxy* p0 = ProxyOf(m->getBody0());
        const detail::Proxy* p1 = ProxyOf(m->getBody1());
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Resolved for each point and not for each manifold, since the child indices that name
            // the colliders belong to the point.
            ColliderRecord* c0 = ResolveCollider(p0, pt.m_index0);
            ColliderRecord* c1 = ResolveCollider(p1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) {
                continue;
            }
            // Trigger pairs have no manifolds (their overlaps are listed apart).
            if (c0->trigger || c1->trigger || pt.getDistance() >= kContactOffset) {
                continue;
            }
            const bool c0First = c0->id < c1->id;
            GatheredPoint& g = gathered.emplace_back();
            g.key = {c0First ? c0->id : c1->id, c0First ? c1->id : c0->id};
            g.a = c0First ? c0 : c1;
            g.b = c0First ? c1 : c0;
            // Bullet's normal points from body 1 towards body 0.
            g.point.normal = FromBt(c0First ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            g.point.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            g.point.separation = float(pt.getDistance());
            g.impulse = float(pt.getAppliedImpulse());
        }
    }
    // A step has few points: an insertion sort orders them as the stable sort does, without the
    // stable sort's buffer.
    if (gathered.size() <= 32) {
        for (size_t i = 1; i < gathered.size(); ++i) {
            if (!(gathered[i].key < gathered[i - 1].key)) {
                continue;
            }
            GatheredPoint g = gathered[i];
            size_t j = i;
            // The strict comparison stops at an equal key, so points of the same pair keep their
            // order; with <= they would come out reversed.
            for (; j > 0 && g.key < gathered[j - 1].key; --j) {
                gathered[j] = gathered[j - 1];
            }
            gathered[j] = g;
        }
    } else {
        std::stable_sort(
            gathered.begin(), gathered.end(),
            [](const GatheredPoint& x, const GatheredPoint& y) { return x.key < y.key; });
    }
    // The trigger overlaps (no points) join the solid pairs in key order.
    std::sort(triggerOverlaps.begin(), triggerOverlaps.end(),
              [](const KeyedPair& x, const KeyedPair& y) { return x.first < y.first; });
    auto overlap = triggerOverlaps.begin();
    nowTouching.clear();
    for (const GatheredPoint& g : gathered) {
        // The points are sorted, so a different key starts a new pair, and the overlaps with lower
        // keys are put in before it. Solid keys K1, K1, K3 and an overlap K2 give the pairs K1,
        // K2, K3.
        if (nowTouching.empty() || nowTouching.back().first != g.key) {
            for (; overlap != triggerOverlaps.end() && overlap->first < g.key; ++overlap) {
                nowTouching.push_back(*overlap);
            }
            Pair pair;
            pair.a = g.a;
            pair.b = g.b;
            // A pair's points are appended one after another, so a start and a count describe
            // them. If the list is empty and the first pair has two points, the next solid pair
            // starts at 2.
            pair.firstPoint = uint32_t(eventPoints.size());
            nowTouching.emplace_back(g.key, pair);
        }
        Pair& pair = nowTouching.back().second;
        eventPoints.push_back(g.point);
        ++pair.pointCount;
        // The impulse is a size along the normal, which points towards `a`, so the sum is the push
        // on `a`; `b` received the opposite.
        pair.impulseOnA += g.point.normal * g.impulse;
    }
    nowTouching.insert(nowTouching.end(), overlap, triggerOverlaps.end());
    triggerOverlaps.clear();

    auto velocityOf = [](const ColliderRecord* rec) {
        // A collider without a body does not move and counts as at rest.
        return rec->owner ? rec->owner->preStepVelocity : Vector3::Zero();
    };
    auto makeEvent = [&](Phase phase, const Pair& pair) {
        ContactEvent& e = events.emplace_back();
        e.phase = phase;
        e.trigger = pair.trigger;
        e.idA = pair.a->id;
        e.idB = pair.b->id;
        e.a = pair.a->handle;
        e.b = pair.b->handle;
        e.bodyA = pair.a->owner ? pair.a->owner->handle : Handle<Rigidbody>();
        e.bodyB = pair.b->owner ? pair.b->owner->handle : Handle<Rigidbody>();
        e.velocityA = velocityOf(pair.a);
        e.velocityB = velocityOf(pair.b);
        // An Exit pair comes from an earlier step, and its firstPoint may refer to points that
        // were cleared since. Its event therefore carries no points and no impulse.
        if (phase != Phase::Exit) {
            e.firstPoint = pair.firstPoint;
            e.pointCount = pair.pointCount;
            e.impulseOnA = pair.impulseOnA;
        }
    };
    // Merge the two sorted lists so that events come in pair order.
    auto prev = touching.begin();
    auto cur = nowTouching.begin();
    while (prev != touching.end() || cur != nowTouching.end()) {
        // Both lists are sorted by key, so the lower key decides. Before K1, K2 and now K2, K3
        // gives Exit for K1, Stay for K2 and Enter for K3.
        if (cur == nowTouching.end() || (prev != touching.end() && prev->first < cur->first)) {
            makeEvent(Phase::Exit, prev->second);
            ++prev;
        } else if (prev == touching.end() || cur->first < prev->first) {
            makeEvent(Phase::Enter, cur->second);
            ++cur;
        } else {
            // An overlap that lasts makes no event, as triggers report just their beginning and
            // end.
            if (!cur->second.trigger) {
                makeEvent(Phase::Stay, cur->second);
            }
            ++prev;
            ++cur;
        }
    }
    touching.swap(nowTouching);
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsWorldDef& def)
    : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
    impl_->gravity = def.gravity;
    auto& registry = Registry();
    BH_ASSERT(registry.find(&scene) == registry.end(), "a scene has at most one physics world");
    registry[&scene] = this;
    // Changes are collected from here on. Earlier moves are not lost, because objects are built
    // from the pose their transform has at the first Sync.
    scene.SetTrackTransformChanges(true);
    // Components enabled before the world existed join it now.
    scene.ForEachComponent(
        [this](Component& c) {
            if (!c.IsActiveAndEnabled()) {
                return;
            }
            if (auto* rb = dynamic_cast<Rigidbody*>(&c); rb && !rb->world_) {
                // Set before registering: Sync drops a queued component whose world_ is not this
                // world.
                rb->world_ = this;
                Register(*rb);
            } else if (auto* col = dynamic_cast<Collider*>(&c); col && !col->world_) {
                col->world_ = this;
                Register(*col);
            }
        },
        false);
}

PhysicsWorld::~PhysicsWorld() {
    // Destroyed here and not with the members after this body, so the components' back pointers
    // are cleared before the registry lets another world take the scene.
    impl_.reset();
    // The scene may be gone already (it is not touched here): it keeps listing changed
    // transforms, each at most once, for a later world.
    Registry().erase(&scene_);
}

PhysicsWorld* PhysicsWorld::ForScene(const Scene& scene) {
    auto& registry = Registry();
    auto it = registry.find(&scene);
    return it == registry.end() ? nullptr : it->second;
}

// Queues the collider without touching Bullet, so a collider enabled and disabled within one frame
// costs no shape. The object is made by the next Sync.
void PhysicsWorld::Register(Collider& c) {
    impl_->QueueCollider(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    // A collider can be queued and have a record at the same time, for instance after its shape
    // changed, so both are cleared.
    impl_->pendingColliders.erase(c.InstanceId());
    if (c.record_) {
        impl_->RemoveCollider(*c.record_);
    }
}

void PhysicsWorld::Register(Rigidbody& rb) {
    impl_->pendingBodies[rb.InstanceId()] = Handle<Rigidbody>(&rb);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    impl_->pendingBodies.erase(rb.InstanceId());
    if (rb.record_) {
        // Passing true queues the body's colliders, which stay in the scene and need a new owner
        // or objects of their own.
        impl_->RemoveBody(*rb.record_, true);
    }
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

void PhysicsWorld::Step(float dt) {
    // Written this way round so that a NaN is turned away along with zero and negative values.
    // ApplyPending divides by dt.
    if (!(dt > 0)) {
        return;
    }
    Impl& im = *impl_;
    im.Sync();
    for (BodyRecord* body : im.BodyList()) {
        im.ApplyPending(*body, dt);
    }
    im.triggerOverlaps.clear();
    // What the previous step found becomes the lookup for this one, and the new list fills from
    // empty. This must happen before the simulation, which calls TestTriggerPair.
    im.lastAnswers.swap(im.answers);
    im.answers.clear();
    // With 0 substeps Bullet makes a single step of exactly dt, without saving up time or
    // interpolating. The velocities set in ApplyPending were worked out for just that length.
    im.world.stepSimulation(dt, 0, dt);
    // Kinematic bodies first, so a dynamic body's own pose is the last word on its transform.
    for (BodyRecord* body : im.BodyList()) {
        if (body->motion == Motion::Kinematic) {
            im.AfterStep(*body);
        }
    }
    for (BodyRecord* body : im.BodyList()) {
        if (body->motion == Motion::Dynamic) {
            im.AfterStep(*body);
        }
    }
    im.GatherContacts();
}

void PhysicsWorld::DispatchContacts() {
    Impl& im = *impl_;
    // Callbacks may add, remove or destroy anything: events of removed colliders are marked
    // dead, new events only come from the next step. Only components whose class overrides the
    // event's callback are called (the others' would do nothing).
    std::vector<Handle<Component>>& receivers = im.receivers;
    // Each event is told to both sides, first to a's and then to b's. The loop goes by index and
    // looks the event up again, so it sees a `dead` flag set by a callback in between.
    for (size_t i = 0; i < im.events.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            const Impl::ContactEvent& e = im.events[i];
            if (e.dead) {
                break;
            }
            Collider* self = side == 0 ? e.a.Get() : e.b.Get();
            Collider* other = side == 0 ? e.b.Get() : e.a.Get();
            if (!Alive(self) || !Alive(other)) {
                break;
            }
            const Impl::Phase phase = e.phase;
            const bool trigger = e.trigger;
            uint8_t wanted = 0;
            if (trigger) {
                wanted = phase == Impl::Phase::Enter  ? detail::kCallsTriggerEnter
                         : phase == Impl::Phase::Exit ? detail::kCallsTriggerExit
                                                      : 0;
            } else {
                wanted = phase == Impl::Phase::Enter  ? detail::kCallsCollisionEnter
                         : phase == Impl::Phase::Stay ? detail::kCallsCollisionStay
                                                      : detail::kCallsCollisionExit;
            }
            Rigidbody* selfBody = side == 0 ? e.bodyA.Get() : e.bodyB.Get();
            receivers.clear();
            GameObject* objects[2] = {&self->gameObject(), nullptr};
            // Both the collider's object and its body's object are told. When they are the same it
            // is listed once, or its components would be called twice.
            if (selfBody && &selfBody->gameObject() != objects[0]) {
                objects[1] = &selfBody->gameObject();
            }
            for (GameObject* obj : objects) {
                if (!obj) {
                    continue;
                }
                for (const auto& c : obj->Components()) {
                    if (c->ContactCallbacks() & wanted) {
                        receivers.emplace_back(c.get());
                    }
                }
            }
            // Leaves before the Collision is filled in, so the contact points are not copied for
            // an event that nobody takes.
            if (receivers.empty()) {
                continue;
            }
            Collision collision;
            if (!trigger) {
                collision.collider = other;
                collision.rigidbody = side == 0 ? e.bodyB.Get() : e.bodyA.Get();
                collision.gameObject = &other->gameObject();
                collision.transform = &other->transform();
                collision.contacts.assign(im.eventPoints.begin() + e.firstPoint,
                                          im.eventPoints.begin() + e.firstPoint + e.pointCount);
                collision.impulse = e.impulseOnA;
                collision.relativeVelocity = e.velocityA - e.velocityB;
                // The event is stored from a's side, so b gets the signs reversed: a normal of (0,
                // 1, 0) becomes (0, -1, 0), and the relative velocity becomes b's minus a's.
                if (side == 1) {
                    for (ContactPoint& cp : collision.contacts) {
                        cp.normal = -cp.normal;
                    }
                    collision.impulse = -collision.impulse;
                    collision.relativeVelocity = -collision.relativeVelocity;
                }
            }
            // Handles: a callback may destroy any receiver, or add components (not listed).
            for (const Handle<Component>& h : receivers) {
                Component* comp = h.Get();
                if (!comp || comp->IsDestroyed() || !comp->IsActiveAndEnabled()) {
                    continue;
                }
                // Asked again before each call, as the callback just made may have removed or
                // destroyed either collider.
                if (im.events[i].dead || !Alive(self) || !Alive(other)) {
                    break;
                }
                if (trigger) {
                    if (phase == Impl::Phase::Enter) {
                        comp->OnTriggerEnter(*other);
                    } else if (phase == Impl::Phase::Exit) {
                        comp->OnTriggerExit(*other);
                    }
                } else if (phase == Impl::Phase::Enter) {
                    comp->OnCollisionEnter(collision);
                } else if (phase == Impl::Phase::Stay) {
                    comp->OnCollisionStay(collision);
                } else {
                    comp->OnCollisionExit(collision);
                }
            }
        }
    }
    // Cleared together, since the events' firstPoint values index into eventPoints.
    im.events.clear();
    im.eventPoints.clear();
}

Vector3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = g;
    for (auto& [id, body] : impl_->bodies) {
        // Gravity is held by each body, so the new value is handed round here. A body without an
        // object yet takes it in RebuildBody. Sleeping bodies are woken, or they would hang where
        // they are under the new gravity.
        if (body->object && body->rb->UseGravity()) {
            body->object->setGravity(ToBt(g));
            body->object->activate(true);
        }
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    BH_ASSERT(a >= 0 && a < kMaxLayers && b >= 0 && b < kMaxLayers, "layer out of range");
    // Written both ways round, as the filter may read the pair in either order. The flag leaves
    // re-adding the objects to the next Sync, so a run of calls costs one pass.
    impl_->collide[size_t(a)][size_t(b)] = !ignore;
    impl_->collide[size_t(b)][size_t(a)] = !ignore;
    impl_->matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    BH_ASSERT(a >= 0 && a < kMaxLayers && b >= 0 && b < kMaxLayers, "layer out of range");
    return !impl_->collide[size_t(a)][size_t(b)];
}

// Finds the nearest collider along the ray, or nothing for a zero direction or a distance that is
// not above 0. It syncs first, so transforms changed since the last step are taken into account.
// This can add, remove and rebuild objects, so it is more than a plain query.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
    Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero() || !(maxDistance > 0)) {
        return std::nullopt;
    }
    impl_->Sync();
    // Bounds the ray so that even an infinite maxDistance gives a finite end point: 0 times
    // infinity would be NaN on the axes the direction does not use.
    float reach = std::min(maxDistance, 1.0e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);

    struct Callback : btCollisionWorld::RayResultCallback {
        uint32_t mask = kAllLayers;
        bool triggers = false;
        btVector3 normal{0, 0, 0};
        int child = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!p) {
                return false;
            }
            ProxyInfo info = InfoOf(*p);
            if (info.empty || (info.trigger && !triggers)) {
                return false;
            }
            return (mask & LayerBit(info.layer)) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // Bullet skips hits beyond m_closestHitFraction, so lowering it here makes the last
            // result stored the nearest one.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = normalInWorld
                         ? r.m_hitNormalLocal
                         : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // For a compound Bullet passes the child's index in m_triangleIndex. A plain shape has
            // no such information and gives -1, which ResolveCollider settles when there is a
            // single part.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    } cb;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) {
        return std::nullopt;
    }
    ColliderRecord* rec = ResolveCollider(ProxyOf(cb.m_collisionObject), cb.child);
    if (!rec) {
        return std::nullopt;
    }
    RaycastHit hit;
    // The fraction is of the bounded length, not of maxDistance: 0.25 of a reach of 20 is a
    // distance of 5.
    hit.distance = reach * float(cb.m_closestHitFraction);
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal.normalized());
    hit.collider = rec->collider;
    hit.rigidbody = rec->owner ? rec->owner->rb : nullptr;
    return hit;
}

size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}

// Counts the compounds in use, both those carrying a collider's off-centre shape and those joining
// a body's parts. It shows how often the cheaper way of using a shape directly was not possible.
size_t PhysicsWorld::CompoundShapeCount() const {
    size_t n = 0;
    for (const auto& [id, rec] : impl_->colliders) {
        n += rec->compound && rec->object ? 1 : 0;
    }
    for (const auto& [id, body] : impl_->bodies) {
        n += body->compound && body->object ? 1 : 0;
    }
    return n;
}

}  // namespace bh
