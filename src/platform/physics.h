// Rigid bodies, colliders, contacts, triggers, layers and ray casts.
//
// Owns: one PhysicsWorld per scene (the backend lives in platform/bullet and is reached only
// through this header). Components register themselves with the world of their scene when they
// are enabled and leave it when they are disabled or destroyed.
// Rules:
//  - A collider without a Rigidbody on its object or an ancestor is static. Colliders on the
//    Rigidbody's object and on its descendants (down to the next Rigidbody) are the parts of that
//    body. A trigger collider never pushes; it reports overlaps: it overlaps a collider while
//    their shapes share some volume, as the colliders describe them (a box's corners and a
//    cylinder's rims are sharp), at the poses the step starts from.
//  - Game code may move any transform. Before each step the world picks up transforms changed
//    since the last step (Transform::Version): static colliders and kinematic bodies are placed
//    there, dynamic bodies are teleported there keeping their velocity. A dynamic body parented
//    to a moving object is therefore carried by its parent's motion. After the step dynamic
//    bodies write their pose back to their transform.
//  - Rigidbody::MovePosition/MoveRotation on a kinematic body move it during the next step with
//    the velocity that the move implies, so bodies resting on it are carried by friction.
//  - Forces, accelerations, impulses and velocity changes added with AddForce/AddTorque act on
//    the next step only, in addition to the body's own motion and gravity.
//  - One Step(dt) is exactly one simulation step of dt (the engine owns the accumulator).
//  - Contacts and trigger overlaps are gathered after the step and delivered by
//    DispatchContacts() to every active and enabled component of the collider's object and of
//    its rigidbody's object: OnCollisionEnter/Stay/Exit and OnTriggerEnter/Exit. Nothing runs
//    inside the step. A contact normal points from the other collider towards the body whose
//    callback runs (a box resting on a floor gets normals with positive y).
//  - A collider that is disabled, destroyed or moves to another body leaves its contacts
//    silently: neither side gets an exit for it. Components destroyed during a frame receive no
//    further callbacks.
//  - The same scene and inputs give bit-identical results: everything is processed in the order
//    of instance ids, never of addresses.
//  - Layers (scene.h) and the default matrix: "Default" and "Ground" collide with each other and
//    themselves; "IgnoreCollision" collides with "Ground" only (props held out of the bottle's
//    way, such as toasts before they are shot, still rest on the floor); "UI" collides with
//    nothing; layers without a name behave like "Default". A body's solid colliders use the
//    layer of the body's object, a trigger or a static collider the layer of its own object.
//    IgnoreLayerCollision changes the matrix; layer changes of objects take effect at the next
//    step.
//  - Angular velocities are radians per second; a negative maximum angular velocity limits the
//    magnitude like its absolute value.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct BodyRecord;
struct ColliderRecord;
}  // namespace detail

enum class ForceMode {
    Force,           // mass-dependent, over the step (N)
    Acceleration,    // mass-independent, over the step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
};

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{};
    Vector3 extents{};  // half the size

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
               a1.z >= b0.z;
    }
};

enum class Axis { X = 0, Y = 1, Z = 2 };

// What a collider looks like, in the local space of its object (before the object's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Cylinder };
    Kind kind = Kind::Box;
    Vector3 center{};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule, cylinder
    float height = 2.0f;    // capsule (including its caps), cylinder
    Axis direction = Axis::Y;
};

class Collider : public Component {
  public:
    // The physics world learns of moves, re-parenting, layer changes and destruction through the
    // scene's list of changed transforms.
    static constexpr bool kFollowsTransformChanges = true;
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& Material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);

    // The enabled Rigidbody on this object or its nearest ancestor that has one (may be null).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (from the transform; exact for boxes and spheres).
    Bounds GetBounds() const;

    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // Subclasses call this when their dimensions change.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend struct detail::ColliderRecord;
    bool isTrigger_ = false;
    PhysicMaterial material_{};
    PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    explicit BoxCollider(Vector3 size = Vector3::One(), Vector3 center = Vector3::Zero())
        : size_(size), center_(center) {}
    Vector3 Size() const { return size_; }
    void SetSize(const Vector3& size);
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);
    ColliderShape Shape() const override;

  private:
    Vector3 size_, center_;
};

class SphereCollider : public Collider {
  public:
    explicit SphereCollider(float radius = 0.5f, Vector3 center = Vector3::Zero())
        : radius_(radius), center_(center) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);
    ColliderShape Shape() const override;

  private:
    float radius_;
    Vector3 center_;
};

// Shapes described by a radius, a length along one axis and a centre: capsules and cylinders.
class AxialCollider : public Collider {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    Axis Direction() const { return direction_; }
    void SetDirection(Axis direction);
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center);
    ColliderShape Shape() const override;

  protected:
    AxialCollider(ColliderShape::Kind kind, float radius, float height, Axis direction,
                  Vector3 center)
        : kind_(kind), radius_(radius), height_(height), direction_(direction), center_(center) {}

  private:
    ColliderShape::Kind kind_;
    float radius_, height_;
    Axis direction_;
    Vector3 center_;
};

// A capsule whose height includes both hemispherical caps (never shorter than 2 x radius).
class CapsuleCollider : public AxialCollider {
  public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Axis direction = Axis::Y,
                             Vector3 center = Vector3::Zero())
        : AxialCollider(ColliderShape::Kind::Capsule, radius, height, direction, center) {}
};

class CylinderCollider : public AxialCollider {
  public:
    explicit CylinderCollider(float radius = 0.5f, float height = 2.0f, Axis direction = Axis::Y,
                              Vector3 center = Vector3::Zero())
        : AxialCollider(ColliderShape::Kind::Cylinder, radius, height, direction, center) {}
};

struct RigidbodyDef {
    float mass = 1.0f;
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    float maxAngularVelocity = 7.0f;  // radians per second
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
};

class Rigidbody : public Component {
  public:
    // Like the colliders, a body learns of moves, re-parenting, layer changes and destruction
    // through the scene's list of changed transforms.
    static constexpr bool kFollowsTransformChanges = true;
    explicit Rigidbody(const RigidbodyDef& def = {}) : def_(def) {}
    ~Rigidbody() override;

    float Mass() const { return def_.mass; }
    void SetMass(float mass);
    float Drag() const { return def_.drag; }
    void SetDrag(float drag) { def_.drag = drag; }
    float AngularDrag() const { return def_.angularDrag; }
    void SetAngularDrag(float drag) { def_.angularDrag = drag; }
    bool UseGravity() const { return def_.useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return def_.isKinematic; }
    void SetIsKinematic(bool kinematic);
    float MaxAngularVelocity() const { return def_.maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond) {
        def_.maxAngularVelocity = radiansPerSecond;
    }
    RigidbodyConstraints Constraints() const { return def_.constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // World-space linear velocity (units per second) and angular velocity (radians per second).
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // The body's pose: the pose of its object. Setting it teleports the body and the transform.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    // Moves the body to the pose during the next step (kinematic bodies carry what rests on
    // them; dynamic bodies are placed there keeping their velocity).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Recomputes the inertia tensor from the colliders and the mass.
    void ResetInertiaTensor();
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    friend struct detail::BodyRecord;
    void Changed();

    // What AddForce, AddTorque and the Move calls leave for the next step.
    struct Pending {
        Vector3 force{}, acceleration{}, impulse{}, velocityChange{};
        Vector3 torque{}, angularAcceleration{}, torqueImpulse{}, angularVelocityChange{};
        std::optional<Vector3> position;
        std::optional<Quaternion> rotation;
    };

    RigidbodyDef def_;
    Pending pending_;
    // Used while the body is not in a world.
    Vector3 velocity_{}, angularVelocity_{};
    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

struct ContactPoint {
    Vector3 point{};
    Vector3 normal{};  // from the other collider towards this one
    float separation = 0;
};

// One contact pair from the point of view of the component that receives it. Pointers are valid
// for the duration of the callback.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body (null when static)
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity{};  // this body's velocity minus the other's, before the step
    Vector3 impulse{};           // total impulse applied to this body in the step
};

struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t LayerBit(int layer) {
    return 1u << uint32_t(layer);
}

struct PhysicsWorldDef {
    Vector3 gravity{0, -9.81f, 0};
};

class PhysicsWorld : public IPhysicsStepper {
  public:
    explicit PhysicsWorld(Scene& scene, const PhysicsWorldDef& def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of a scene (null when none was created).
    static PhysicsWorld* ForScene(const Scene& scene);

    void Step(float dt) override;
    void DispatchContacts() override;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& g);

    static constexpr int kMaxLayers = 32;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Closest hit along the ray within maxDistance on the layers of layerMask; triggers only when
    // hitTriggers.
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers, bool hitTriggers = false);

    // Applies pending registrations and transform changes now (the step and ray casts do this
    // themselves).
    void SyncTransforms();

    size_t BodyCount() const;
    size_t ColliderCount() const;
    // How many of the world's shapes are compounds (a body of several parts or with a turned
    // part, a static collider or trigger whose centre is off its origin); the others are used
    // as they are.
    size_t CompoundShapeCount() const;

    struct Impl;

  private:
    friend class Collider;
    friend class Rigidbody;
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bh
