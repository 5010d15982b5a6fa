// Bullet side of the physics world: the records that tie components to Bullet objects.
//
// Owns: every Bullet object, shape and pair of the world. Only files in platform/bullet include
// this header (and Bullet's).
// Rules:
//  - Records are kept in maps keyed by the component's instance id, and every walk over them
//    (sync, rebuild, write-back, contact gathering) follows that order, so a run never depends
//    on addresses.
//  - Every Bullet object is a btRigidBody. A Rigidbody's object holds the solid colliders of the
//    body: as the children of a btCompoundShape (in part order) when it has several parts or
//    one turned part, else the one part's shape itself. A static collider or a trigger has an
//    object of its own: its shape itself, or a one-child compound when the collider's centre is
//    off its transform's origin. A contact or ray hit names a compound's child by its index and
//    a shape used itself by -1. The user pointer of each object is its Proxy.
//  - A record is removed from the Bullet world before it is freed, and its contact pairs are
//    dropped with it.
//  - Pairs with a trigger never reach Bullet's narrowphase (no algorithm, manifold or contact
//    points exist for them): the near callback tests each such broadphase pair for overlap of
//    the true shapes at the poses the step's collision detection sees, per collider pair, and
//    lists the pairs that overlap for GatherContacts.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/bullet/contact_solver.h"
#include "platform/bullet/dynamics_world.h"
#include "platform/physics.h"

namespace bh::detail {

enum class Motion { Static, Kinematic, Dynamic };

struct BodyRecord;
struct ColliderRecord;

// A transform's world pose as last worked out, with the transform's version then: while the
// version stays, the pose does (Transform::Version changes whenever the pose may have).
struct PoseCache {
    uint64_t version = ~uint64_t(0);
    Transform::Pose pose{};

    const Transform::Pose& Of(const Transform& t) {
        const uint64_t v = t.Version();
        if (v != version) {
            pose = t.WorldPose();
            version = v;
        }
        return pose;
    }
};

// What the pair filter and the contact gathering need to know about a Bullet object.
struct Proxy {
    BodyRecord* body = nullptr;          // the object of a Rigidbody
    ColliderRecord* collider = nullptr;  // the own object of a static collider or a trigger
};

// The records' fields come in the order of how often a step reads them: what the sync, the step's
// loops and the pair filter read first (a record is rarely in the cache when a step begins). A
// record's Bullet object is declared after the shapes it uses, so it is freed before them.
struct ColliderRecord {
    Collider* collider = nullptr;
    BodyRecord* owner = nullptr;  // the body it is a part of, or the body a trigger rides on
    uint64_t id = 0;
    uint64_t shapeId = 0;  // a number of its own for every shape built
    Handle<Collider> handle;
    uint64_t seenVersion = ~uint64_t(0);
    int layer = 0;
    bool trigger = false;
    bool inWorld = false;

    std::unique_ptr<btCollisionShape> shape;  // the child shape, scaled
    // Own object (static solids and triggers); the compound only for a centre off the origin.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> object;
    Proxy proxy;
    // A part on a transform of its own: the version of that transform when its pose in the body
    // was last found unchanged (so it is not looked at again until something above it moves).
    uint64_t partCheckedVersion = ~uint64_t(0);
    float volume = 0;

    ColliderShape builtShape{};
    Vector3 builtScale{};
    btTransform localToBody = btTransform::getIdentity();  // parts: pose in the body's object
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;      // several parts or a turned part only
    std::unique_ptr<btCollisionShape> placeholder;  // shape of a body without solid parts
    std::unique_ptr<btRigidBody> object;
    uint64_t id = 0;
    Handle<Rigidbody> handle;
    Motion motion = Motion::Dynamic;
    int layer = 0;

    uint64_t seenVersion = ~uint64_t(0);
    bool rebuild = true;
    bool inWorld = false;
    // Whether the Rigidbody's pending forces and moves may hold something: set by the calls that
    // add to them, cleared when the step takes them (a new record starts with it set).
    bool pendingSet = true;
    PoseCache pose;  // of the Rigidbody's transform

    btVector3 centerOfMass{0, 0, 0};        // in the object's unscaled local space
    std::vector<ColliderRecord*> parts;     // solid parts; child index order
    std::vector<ColliderRecord*> triggers;  // triggers riding on the body

    Vector3 preStepVelocity{};
    // Bullet's damping factors for the drags and step of the last step (worked out again only
    // when one of them changes).
    float dampedDrag = -1, dampedAngularDrag = -1, dampedDt = -1;
    btScalar linearDamping = 0, angularDamping = 0;
    Vector3 builtScale{};
    Proxy proxy;
};

}  // namespace bh::detail

namespace bh {

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Pair filter: the layer matrix and which kinds of objects can touch.
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    // The dispatcher whose near callback keeps trigger pairs out of the narrowphase.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        Impl* impl = nullptr;
    };

    struct PairKey {
        uint64_t a = 0, b = 0;  // collider instance ids, a < b
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        detail::ColliderRecord* a = nullptr;
        detail::ColliderRecord* b = nullptr;
        bool trigger = false;
        // This step's points (normals towards a) in eventPoints, and their total impulse (none
        // for a trigger pair: its callbacks carry only the other collider).
        uint32_t firstPoint = 0, pointCount = 0;
        Vector3 impulseOnA{};
    };
    using KeyedPair = std::pair<PairKey, Pair>;
    enum class Phase { Enter, Stay, Exit };
    struct ContactEvent {
        Phase phase = Phase::Enter;
        bool trigger = false;
        bool dead = false;
        uint64_t idA = 0, idB = 0;
        Handle<Collider> a, b;
        Handle<Rigidbody> bodyA, bodyB;
        Vector3 velocityA{}, velocityB{};
        uint32_t firstPoint = 0, pointCount = 0;  // in eventPoints
        Vector3 impulseOnA{};
    };
    // A solid contact point as the step's manifolds give it, before the points are grouped by
    // pair.
    struct GatheredPoint {
        PairKey key;
        detail::ColliderRecord* a = nullptr;
        detail::ColliderRecord* b = nullptr;
        ContactPoint point;
        float impulse = 0;
    };

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    detail::ContactSolver solver;
    // Bullet's world, walking only the objects that can move in its per-step loops.
    detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    std::array<std::array<bool, kMaxLayers>, kMaxLayers> collide{};  // the layer matrix

    std::map<uint64_t, std::unique_ptr<detail::BodyRecord>> bodies;
    // The records of `bodies` in the same (id) order, for the walks of every step; made again
    // after a body joins or leaves.
    std::vector<detail::BodyRecord*> bodyList;
    bool bodyListStale = true;
    const std::vector<detail::BodyRecord*>& BodyList();
    // The bodies the next sync looks at besides those it finds below changed transforms: the
    // ones to rebuild. A body leaves the list when it leaves the world.
    std::vector<detail::BodyRecord*> bodiesToSync;
    void MarkRebuild(detail::BodyRecord& body);
    std::map<uint64_t, std::unique_ptr<detail::ColliderRecord>> colliders;
    std::map<uint64_t, Handle<Collider>> pendingColliders;
    std::map<uint64_t, Handle<Rigidbody>> pendingBodies;
    bool matrixChanged = false;
    Vector3 gravity{};

    std::vector<KeyedPair> touching;        // pairs of the last step, in key order
    std::vector<ContactEvent> events;       // gathered by the last step, delivered by dispatch
    std::vector<ContactPoint> eventPoints;  // the points of those events
    // Scratch of GatherContacts and DispatchContacts, kept for their capacity.
    std::vector<GatheredPoint> gathered;
    std::vector<KeyedPair> nowTouching;
    std::vector<KeyedPair> triggerOverlaps;  // found by the step's near callback, in any order
    std::vector<Handle<Component>> receivers;

    // The answers of the trigger overlap tests of this step and of the last one. The answer is
    // a function of the two shapes and their poses alone, so a pair whose shapes are the same
    // and at bit for bit the same poses as in the last step (a body resting or held still in a
    // zone) answers as it did then without the shapes being tested again.
    struct OverlapAnswer {
        uint64_t trigger = 0, other = 0;            // collider ids
        uint64_t triggerShape = 0, otherShape = 0;  // ColliderRecord::shapeId
        btTransform triggerPose, otherPose;
        bool overlaps = false;
    };
    std::vector<OverlapAnswer> answers, lastAnswers;
    uint64_t shapesBuilt = 0;
    const OverlapAnswer* LastAnswer(const detail::ColliderRecord& trigger,
                                    const detail::ColliderRecord& other,
                                    const btTransform& triggerPose,
                                    const btTransform& otherPose) const;

    // Registration.
    void AddBody(Rigidbody& rb);
    void RemoveBody(detail::BodyRecord& body, bool requeueColliders);
    void QueueCollider(Collider& c);
    void RemoveCollider(detail::ColliderRecord& rec);
    void DropPairsOf(uint64_t colliderId);

    // Sync before the step.
    void Sync();
    // The physics components on a transform and below it.
    struct Below {
        std::vector<Collider*> colliders;
        std::vector<Rigidbody*> bodies;
    };
    const Below& ComponentsBelow(const Transform& t);
    static void CollectBelow(const Transform& t, Below& out);
    std::vector<Transform*> changedTransforms;            // scratch of Sync
    std::vector<detail::ColliderRecord*> changedRecords;  // records on or below them, by id
    std::vector<detail::BodyRecord*> deadBodies;          // scratch of Sync
    std::vector<detail::BodyRecord*> syncing;             // scratch of Sync
    // The components on and below transforms that changed, kept while the scene's structure
    // version stays the same (no component, object or parent can have changed meanwhile): a
    // transform that moves every frame (the bottle, the camera, an animated UI element) is not
    // walked again every frame.
    std::unordered_map<const Transform*, Below> componentsBelow;
    uint64_t componentsBelowVersion = ~uint64_t(0);
    void ReaddAll();
    detail::BodyRecord* FindOwner(const Collider& c) const;
    void Attach(detail::ColliderRecord& rec, detail::BodyRecord* owner);
    void Detach(detail::ColliderRecord& rec);
    void BuildOwnObject(detail::ColliderRecord& rec);
    void AddOwnObject(detail::ColliderRecord& rec);
    void RemoveOwnObject(detail::ColliderRecord& rec);
    void PlaceOwnObject(detail::ColliderRecord& rec);
    void RebuildBody(detail::BodyRecord& body);
    void AddBodyObject(detail::BodyRecord& body);
    void RemoveBodyObject(detail::BodyRecord& body);
    void TeleportBody(detail::BodyRecord& body);
    bool MoveKinematicToTransform(detail::BodyRecord& body);
    bool PartPoseChanged(detail::BodyRecord& body, const detail::ColliderRecord& part);
    void WakeAround(const btCollisionObject& obj);
    void ApplyPending(detail::BodyRecord& body, float dt);
    void AfterStep(detail::BodyRecord& body);
    void GatherContacts();
    // Narrowphase of one broadphase pair: trigger pairs are tested for overlap, the others go
    // to Bullet's own.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void TestTriggerPair(const btCollisionObject& trigger, const btCollisionObject& other);
};

namespace detail {

inline btVector3 ToBt(const Vector3& v) {
    return {btScalar(v.x), btScalar(v.y), btScalar(v.z)};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {btScalar(q.x), btScalar(q.y), btScalar(q.z), btScalar(q.w)};
}
inline Vector3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}
inline Proxy* ProxyOf(const btCollisionObject* o) {
    return static_cast<Proxy*>(o->getUserPointer());
}

}  // namespace detail
}  // namespace bh
