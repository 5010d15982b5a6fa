// The scene: game objects, their transforms and their components.
//
// Owns: every GameObject and Component of one scene (the Scene holds them; callers hold raw
// pointers for the current call and Handle<T> across frames).
// Rules:
//  - A component's Construct(Container&) runs once, before its Awake. When a hierarchy becomes
//    active (an instantiated template, SetActive(true) on a never-active subtree), every
//    not-yet-constructed component of it is constructed first, then Awake/OnEnable run in
//    hierarchy order (parents before children, components in the order they were added).
//  - Awake runs the first time the component's object is active in the hierarchy; OnEnable each
//    time it becomes active and enabled; Start once, before the first Update, in the frame after
//    the one in which the component was first enabled (a component enabled during frame N starts
//    in frame N+1).
//  - Destroy is deferred to the end of the frame: OnDisable (when it was enabled) and OnDestroy
//    run for everything queued first, then the objects are freed. Handles read as null as soon as
//    the object has been freed; IsDestroyed() is true from the Destroy call on.
//  - Destroying an object queues its whole subtree: OnDisable/OnDestroy run parent first, in
//    hierarchy order; destruction requested from those callbacks runs in further passes of the
//    same flush (at most 16, then a warning and the rest waits for the next frame's flush).
//    An object or component queued for destruction gets no further frame callbacks.
//  - Update, FixedUpdate and LateUpdate walk a snapshot in hierarchy order and reach only
//    components that are active, enabled and started; what is added during a walk is reached
//    by the next one (the lists are kept in step as components are added, moved, re-ordered or
//    freed, without walking the hierarchy again). Each walk lists only the components whose class
//    overrides that callback (known when AddComponent<T> is compiled; a class whose override is not
//    public is walked as if it overrode all three). Contact and trigger callbacks are likewise
//    known per class (Component::ContactCallbacks), so the physics world calls only the overridden
//    ones.
//  - Focus and pause reach components that are active and enabled.
//  - Component lookup by type (GetComponent<T>, GetComponentsInChildren<T>, FindObjectsOfType<T>)
//    compares a small id per concrete component class: whether a class is a T is found out once
//    per class and kept, so no lookup walks the class hierarchy.
//  - A component class can ask the scene to list its components (T::kListedByScene; its
//    subclasses inherit the request and must keep it). FindObjectOfType<T> and
//    FindObjectsOfType<T> of such a class over active objects read the scene's list in
//    hierarchy order, kept until the structure changes and rebuilt without walking the subtrees
//    that hold none of them, instead of walking the whole scene: same answers, same order.
//  - StructureVersion() changes whenever objects or components are added, re-parented,
//    (de)activated, enabled or disabled, renamed, re-tagged, queued for destruction or freed:
//    lookups that depend only on these (the main camera, a path, ...) are kept until it changes.
//  - Transform change tracking (for the physics world, switched on by it): a transform whose
//    pose or parent changed, whose object changed layer or which was queued for destruction is
//    listed once until TakeChangedTransforms hands the list over; freed ones leave the list.
//    Only transforms on or above a component whose class declares kFollowsTransformChanges
//    (the colliders) are listed: a change anywhere else cannot concern the physics world.
//  - Layout marks, read and cleared by the UI layout pass: a transform marked as a UI element is
//    marked when its pose or parent changes, when it is activated, when a component of it is
//    added, enabled, disabled or destroyed, or when a UI setter changes one of its layout inputs;
//    its old parent is marked for what is below it when it leaves, is deactivated, destroyed or
//    re-ordered among its siblings. Every ancestor of a marked transform learns that something
//    below it changed. Nothing is marked inside an inactive object (activating it marks it) or
//    while a layout pass writes its own results (UiQuietScope).
//  - World pose is readable and writable whether or not the object is active. The world scale
//    is the product of the local scales (exact unless non-uniform scale meets rotation).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/math.h"
#include "platform/object_control.h"

namespace bh {

class Container;
class Engine;
class GameObject;
class Scene;
class Component;
class Collider;
struct Collision;
struct Time;

class Object;

namespace detail {
// The id of a concrete component class, dense from 0, assigned the first time it is asked for.
uint32_t ComponentTypeId(std::type_index type);
// The same for a class known when compiling: looked up once per class, not per component made.
template <class T>
uint32_t ComponentTypeIdOf() {
    static const uint32_t id = ComponentTypeId(typeid(T));
    return id;
}

// Per looked-up type T: for each concrete component class, the offset from its Component base to
// its T base, or kNotA when it is no T (kUnknown until first asked).
inline constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kCastNotA = PTRDIFF_MIN + 1;
template <class T>
std::vector<std::ptrdiff_t>& CastTable() {
    static std::vector<std::ptrdiff_t> table;
    return table;
}
template <class T>
T* ComponentCast(Component* c);

// Which frame callbacks a concrete component class overrides (see FrameCallbacksOf).
inline constexpr uint8_t kCallsUpdate = 1;
inline constexpr uint8_t kCallsFixedUpdate = 2;
inline constexpr uint8_t kCallsLateUpdate = 4;
// Which contact and trigger callbacks a concrete component class overrides (see
// ContactCallbacksOf): the physics world calls only those, the others would do nothing.
inline constexpr uint8_t kCallsCollisionEnter = 1;
inline constexpr uint8_t kCallsCollisionStay = 2;
inline constexpr uint8_t kCallsCollisionExit = 4;
inline constexpr uint8_t kCallsTriggerEnter = 8;
inline constexpr uint8_t kCallsTriggerExit = 16;
inline constexpr uint8_t kCallsAnyContact = 31;

// While a layout pass writes its own results, the depth of its quiet scopes.
inline int gUiQuiet = 0;
// Grows whenever an object is activated or a transform changes parent: until it grows, a
// transform found inside an inactive object is still inside one.
inline uint64_t gActivationEpoch = 1;
}  // namespace detail

// While alive, UI changes are the layout pass's own results, not new inputs: nothing is marked.
struct UiQuietScope {
    UiQuietScope() { ++detail::gUiQuiet; }
    ~UiQuietScope() { --detail::gUiQuiet; }
    UiQuietScope(const UiQuietScope&) = delete;
    UiQuietScope& operator=(const UiQuietScope&) = delete;
};

// A weak reference to a GameObject or Component that reads as null once the object is freed.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT
    Handle(T* object);         // NOLINT: implicit from a live object (defined below)

    T* Get() const {
        return control_ && control_->object ? static_cast<T*>(control_->object) : nullptr;
    }
    // Handles convert towards a base class, as pointers do.
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : control_(other.control_) {}  // NOLINT
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Alive and not queued for destruction.
    bool IsAlive() const { return Get() != nullptr && !control_->destroyPending; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { control_.reset(); }

  private:
    template <class U>
    friend class Handle;
    std::shared_ptr<detail::ObjectControl> control_;
};

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t InstanceId() const { return instanceId_; }
    // True from the moment Destroy was called for this object (or an ancestor).
    bool IsDestroyed() const { return control_->destroyPending; }
    const std::shared_ptr<detail::ObjectControl>& Control() const { return control_; }

  protected:
    Object();

  private:
    uint64_t instanceId_;
    std::shared_ptr<detail::ObjectControl> control_;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return gameObject_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;
    // Position, rotation and scale in one walk up the parents (the same values as the three
    // calls above).
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    Pose WorldPose() const;
    // Sets both as SetPosition then SetRotation would, as one change.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(Rotation()) * world;
    }
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const Vector3& eulerLocal) {
        SetLocalRotation(localRotation_ * Quaternion::Euler(eulerLocal));
    }

    Transform* Parent() const { return parent_; }
    // keepWorldPose: the object keeps its world position, rotation and (as far as possible) scale.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform* Root();
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of child names separated by '/' ("Panel/PlayButton").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Increments whenever this transform's world pose may have changed (own or ancestor change).
    uint64_t Version() const;

    // A UI element's transform: its changes mark it for the layout pass (see the rules above).
    // Becoming one marks it.
    void SetUiElement(bool on);
    bool IsUiElement() const { return uiElement_; }

    // Layout marks (see the rules above): kLayoutSelf, this element's own layout inputs changed
    // (so its whole subtree is laid out again); kLayoutBelow, something below it changed.
    static constexpr uint8_t kLayoutSelf = 1;
    static constexpr uint8_t kLayoutBelow = 2;
    uint8_t LayoutMarks() const { return layoutMarks_; }
    void ClearLayoutMarks() { layoutMarks_ = 0; }
    // Marks this element's own layout inputs as changed.
    void MarkLayoutChanged() { MarkLayout(kLayoutSelf); }

  private:
    friend class GameObject;
    friend class Scene;
    // What a change of the pose reads and writes comes first, together.
    GameObject& gameObject_;
    Transform* parent_ = nullptr;
    uint64_t version_ = 0;
    bool uiElement_ = false;
    bool changeQueued_ = false;  // listed in the scene's changed transforms
    uint8_t layoutMarks_ = 0;
    // The gActivationEpoch at which MarkLayout last found this inside an inactive object.
    uint64_t hiddenAt_ = 0;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    std::vector<Transform*> children_;
    void Touch();
    // Sets `bits` here and kLayoutBelow on every ancestor, unless this is inside an inactive
    // object or a layout pass is writing.
    void MarkLayout(uint8_t bits);
    // A UI element left its parent's layout (gone, inactive, moved away or re-ordered).
    void MarkParentLayout() {
        if (uiElement_ && parent_) {
            parent_->MarkLayout(kLayoutBelow);
        }
    }
    void QueueChange();
};

class Component : public Object {
  public:
    Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;
    const Time& GetTime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Injection: runs once, before Awake, with the scene's container.
    virtual void Construct(Container& container) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    // The contact and trigger callbacks this component's class overrides (detail::kCalls...).
    uint8_t ContactCallbacks() const { return contactCallbacks_; }

  private:
    friend class GameObject;
    friend class Scene;
    friend class Container;
    template <class T>
    friend T* detail::ComponentCast(Component* c);
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool listed_ = false;  // its class asks the scene to list it
    bool constructed_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;    // waiting in the scene's start list
    uint32_t typeId_ = 0;         // of the concrete class (see detail::ComponentTypeId)
    uint8_t frameCallbacks_ =
        detail::kCallsUpdate | detail::kCallsFixedUpdate | detail::kCallsLateUpdate;
    uint8_t contactCallbacks_ = detail::kCallsAnyContact;
    bool finalized_ = false;  // OnDisable/OnDestroy of the destruction have run
    // Its place in the scene's run flags while it is in the update lists (see Scene::Orders).
    uint32_t frameSlot_ = kNoFrameSlot;
    static constexpr uint32_t kNoFrameSlot = ~uint32_t(0);
    uint64_t startFrame_ = 0;  // the frame in which Start may run at the earliest (0: unset)
};

namespace detail {
// True when T overrides the member (or cannot be told, when the override is not public).
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; }) {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
        return true;
    }
}
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; }) {
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    } else {
        return true;
    }
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) {
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    } else {
        return true;
    }
}
// Whether components of T need the transform change list (T::kFollowsTransformChanges).
template <class T>
constexpr bool FollowsTransformChanges() {
    if constexpr (requires { T::kFollowsTransformChanges; }) {
        return T::kFollowsTransformChanges;
    } else {
        return false;
    }
}
// The same for the contact and trigger callbacks: a member whose type is not the base's (an
// override, an overload set) or that cannot be named (a hidden override) counts as overriding.
using CollisionCallback = void (Component::*)(const Collision&);
using TriggerCallback = void (Component::*)(Collider&);
template <class T>
constexpr uint8_t ContactCallbacksOf() {
    uint8_t calls = kCallsAnyContact;
    if constexpr (requires { &T::OnCollisionEnter; }) {
        if (std::is_same_v<decltype(&T::OnCollisionEnter), CollisionCallback>) {
            calls &= uint8_t(~kCallsCollisionEnter);
        }
    }
    if constexpr (requires { &T::OnCollisionStay; }) {
        if (std::is_same_v<decltype(&T::OnCollisionStay), CollisionCallback>) {
            calls &= uint8_t(~kCallsCollisionStay);
        }
    }
    if constexpr (requires { &T::OnCollisionExit; }) {
        if (std::is_same_v<decltype(&T::OnCollisionExit), CollisionCallback>) {
            calls &= uint8_t(~kCallsCollisionExit);
        }
    }
    if constexpr (requires { &T::OnTriggerEnter; }) {
        if (std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCallback>) {
            calls &= uint8_t(~kCallsTriggerEnter);
        }
    }
    if constexpr (requires { &T::OnTriggerExit; }) {
        if (std::is_same_v<decltype(&T::OnTriggerExit), TriggerCallback>) {
            calls &= uint8_t(~kCallsTriggerExit);
        }
    }
    return calls;
}
// Whether the scene keeps a list of T's components (T::kListedByScene).
template <class T>
constexpr bool ListedByScene() {
    if constexpr (requires { T::kListedByScene; }) {
        return T::kListedByScene;
    } else {
        return false;
    }
}
template <class T>
constexpr uint8_t FrameCallbacksOf() {
    return uint8_t((OverridesUpdate<T>() ? kCallsUpdate : 0) |
                   (OverridesFixedUpdate<T>() ? kCallsFixedUpdate : 0) |
                   (OverridesLateUpdate<T>() ? kCallsLateUpdate : 0));
}
}  // namespace detail

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Layers by name: "Default", "IgnoreCollision", "UI", "Ground" (see Layers).
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& GetScene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Adds a component. On an object active in the hierarchy, Construct, Awake and OnEnable
    // run before this returns.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c), detail::ComponentTypeIdOf<T>(), detail::FrameCallbacksOf<T>(),
                        detail::ContactCallbacksOf<T>(), detail::FollowsTransformChanges<T>(),
                        detail::ListedByScene<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (T* t = detail::ComponentCast<T>(c.get()); t && !c->IsDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Depth first, this object first; inactive descendants only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class Container;
    void AttachComponent(std::unique_ptr<Component> c, uint32_t typeId, uint8_t frameCallbacks,
                         uint8_t contactCallbacks, bool followsChanges, bool listed);
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : components_) {
            if (T* t = detail::ComponentCast<T>(c.get()); t && !c->IsDestroyed()) {
                out.push_back(t);
            }
        }
    }
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool freeing_ = false;  // being freed by the current destruction pass
    // The frame callbacks (detail::kCalls...) that a component on this object or below it has
    // (or had): the update lists are kept without walking the subtrees that have none.
    uint8_t framesBelow_ = 0;
    void MarkFramesBelow(uint8_t callbacks);
    // Likewise for components that follow transform changes: only transforms with one on or
    // below them are listed as changed.
    bool followersBelow_ = false;
    void MarkFollowersBelow();
    // Likewise for components the scene lists (kListedByScene).
    bool listedBelow_ = false;
    void MarkListedBelow();
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Physics layers by name. The indices are stable; the physics backend holds the matrix.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreCollision = 1;
inline constexpr int UI = 2;
inline constexpr int Ground = 3;
int NameToLayer(std::string_view name);  // -1 when unknown
const char* LayerToName(int layer);      // "" when unknown
}  // namespace Layers

class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }

    // The container whose bindings are injected into components (may be null: no injection).
    void SetContainer(Container* container) { container_ = container; }
    Container* GetContainer() const { return container_; }

    // Creates an active object, a root or a child of parent (local pose identity).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deferred: takes effect at the end of the frame (see the rules above).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Runs the end-of-frame destruction now (the engine calls it once per frame).
    void FlushDestroyed();

    // By name of a root object or a path from a root ("MainMenuScreen/PlayButton"). Active
    // objects only unless includeInactive.
    GameObject* Find(std::string_view path, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    const std::vector<GameObject*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    // The instance id the next object or component made (in any scene) will take: two equal
    // readings mean nothing was made in between.
    static uint64_t NextInstanceId();
    // Entries of the queue of components waiting for their Start (those enabled since the last
    // start pass, in the order they were enabled).
    size_t StartQueueSize() const { return startQueue_.size(); }

    // See the rules above: changes with every change of the scene's structure.
    uint64_t StructureVersion() const { return structureVersion_; }
    // A lookup kept by the scene until its structure changes (Camera::Main keeps its answer here).
    struct KeptLookup {
        uint64_t version = ~uint64_t(0);
        Handle<Component> value;
    };
    KeptLookup& MainCameraLookup() const { return mainCamera_; }
    // The components of the classes that ask for a list (T::kListedByScene), in the order they
    // were added, whatever their state; freed ones are dropped on each call.
    const std::vector<Handle<Component>>& ListedComponents() const;

    // See the rules above (used by the physics world).
    void SetTrackTransformChanges(bool on) { trackChanges_ = on; }
    // Hands over the transforms changed since the last call (each once, in the order of change).
    void TakeChangedTransforms(std::vector<Transform*>& out);

    // Called by the engine in its frame order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastApplicationFocus(bool hasFocus);
    void BroadcastApplicationPause(bool paused);

    // Visits every live component (hierarchy order); used by the engine's systems.
    void ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive) const;

  private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend class Container;
    using ComponentList = std::vector<Component*>;
    // One entry of an update list: the component and its place in runFlags_, so a pass reads
    // whether it runs without touching the component.
    struct FrameEntry {
        Component* component;
        uint32_t slot;
    };
    using FrameList = std::vector<FrameEntry>;
    // The components whose class has each frame callback, in hierarchy order (the roots in
    // order, each object's components in the order they were added, then its children), kept in
    // step with every change of the hierarchy. A pass holds the lists it started with: a change
    // made while one runs copies them first.
    struct Orders {
        FrameList update, fixedUpdate, lateUpdate;
        int passes = 0;  // passes walking these lists now
        FrameList& For(uint8_t callback) {
            return callback == detail::kCallsUpdate        ? update
                   : callback == detail::kCallsFixedUpdate ? fixedUpdate
                                                           : lateUpdate;
        }
    };
    // runFlags_ per slot of a component in the update lists.
    static constexpr uint8_t kRuns = 1;     // started, OnEnable ran and not queued for destruction
    static constexpr uint8_t kLeaving = 2;  // being taken out of the lists

    // Inactive holder outside the roots: templates are built under it, so nothing in them is
    // awoken before the whole hierarchy has been injected.
    Transform& StagingRoot() { return staging_->transform(); }
    // The listed components of active objects not queued for destruction, in hierarchy order
    // (see the rules above); valid until the structure changes.
    const std::vector<Component*>& ListedInOrder() const;
    // Every component in hierarchy order (built when first asked for after a change).
    std::shared_ptr<const ComponentList> AllOrdered() const;
    void InvalidateOrder() {
        all_.reset();
        ++structureVersion_;
    }
    // Keeping the update lists: an object is in them when it is below a root (not staged).
    bool InFrameLists(const GameObject& object) const;
    Orders& WritableOrders();
    void AssignFrameSlot(Component& c);
    // Keeps c's run flag equal to what a pass would test on the component itself.
    void SyncRunFlag(const Component& c) {
        if (c.frameSlot_ != Component::kNoFrameSlot) {
            uint8_t& flags = runFlags_[c.frameSlot_];
            flags = uint8_t(
                (flags & kLeaving) |
                (c.started_ && c.enabledCalled_ && !c.Control()->destroyPending ? kRuns : 0));
        }
    }
    // c was just added to an object in the lists.
    void ListComponent(Component& c);
    // root and what is below it were just placed in the hierarchy (moved in or within it).
    void ListSubtree(const GameObject& root);
    // root and what is below it are about to leave their place in the lists.
    void UnlistSubtree(const GameObject& root);
    // Marks c's entries (if it has any) to be taken out by the next EraseLeaving.
    void MarkLeaving(const Component& c);
    // Takes out every entry marked kLeaving; with freeSlots, their slots are given back.
    void EraseLeaving(bool freeSlots);
    // The last component having `callback` in object's subtree, in hierarchy order.
    static Component* LastWith(const GameObject& object, uint8_t callback);
    // The last component having `callback` that comes before object's first `count` components
    // and everything after them in hierarchy order.
    Component* LastBefore(const GameObject& object, size_t count, uint8_t callback) const;
    static void InsertAfter(FrameList& list, const Component* before, const FrameList& entries);
    void StructureChanged() { ++structureVersion_; }
    void Activate(GameObject& root);
    void ConstructTree(GameObject& object);
    void AwakeEnableTree(GameObject& object);
    void DisableTree(GameObject& object);
    void ConstructIfNeeded(Component& c);
    void AwakeAndEnable(Component& c);
    void CallEnable(Component& c);
    void MarkDestroyPending(GameObject& object);
    void FinalizeTree(GameObject& object);
    void FinalizeComponent(Component& c);
    bool HasUnfinalized(const GameObject& object) const;
    void DetachForFree(GameObject& object);
    void RunPass(FrameList Orders::*list, void (Component::*callback)());

    Engine& engine_;
    Container* container_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::unique_ptr<GameObject> staging_;
    std::vector<std::shared_ptr<detail::ObjectControl>> destroyQueue_;
    std::vector<Handle<Component>> startQueue_;
    std::unique_ptr<Orders> order_;
    std::vector<std::unique_ptr<Orders>> replacedOrders_;  // still walked by a running pass
    std::vector<uint8_t> runFlags_;                        // per slot (see kRuns)
    std::vector<uint32_t> freeFrameSlots_;
    std::vector<uint32_t> leavingSlots_;       // marked kLeaving, in EraseLeaving's next call
    std::vector<GameObject*> freeingObjects_;  // marked freeing_ by DetachForFree
    mutable std::shared_ptr<const ComponentList> all_;  // null when the hierarchy changed
    mutable int passDepth_ = 0;  // inside a frame pass: freeing is not allowed
    uint64_t structureVersion_ = 0;
    mutable KeptLookup mainCamera_;
    mutable std::vector<Handle<Component>> listed_;
    mutable std::vector<Component*> listedInOrder_;
    mutable uint64_t listedInOrderVersion_ = ~uint64_t(0);
    bool trackChanges_ = false;
    std::vector<Transform*> changed_;
    bool flushing_ = false;
};

template <class T>
Handle<T>::Handle(T* object) {
    if (object) {
        control_ = object->Control();
    }
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

namespace detail {
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        std::vector<std::ptrdiff_t>& table = CastTable<T>();
        const uint32_t id = c->typeId_;
        if (id >= table.size()) {
            table.resize(size_t(id) + 1, kCastUnknown);
        }
        std::ptrdiff_t offset = table[id];
        if (offset == kCastUnknown) {
            // Every component of one concrete class has the same layout: one cast tells for all.
            T* t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kCastNotA;
            table[id] = offset;
        }
        return offset == kCastNotA ? nullptr
                                   : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (auto* c = GetComponent<T>()) {
        return c;
    }
    for (Transform* child : transform_.Children()) {
        if (auto* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    AppendComponents(out);
    for (Transform* child : transform_.Children()) {
        const GameObject& go = child->gameObject();
        if (includeInactive || go.activeSelf_) {
            go.AppendComponentsInChildren(out, includeInactive);
        }
    }
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) {
        return out;
    }
    AppendComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (auto* c = t->gameObject().GetComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    if constexpr (detail::ListedByScene<T>()) {
        if (!includeInactive) {
            for (Component* c : ListedInOrder()) {
                if (T* t = detail::ComponentCast<T>(c)) {
                    return t;
                }
            }
            return nullptr;
        }
    }
    for (GameObject* root : roots_) {
        if (auto* c = root->GetComponentInChildren<T>(includeInactive)) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if constexpr (detail::ListedByScene<T>()) {
        if (!includeInactive) {
            for (Component* c : ListedInOrder()) {
                if (T* t = detail::ComponentCast<T>(c)) {
                    out.push_back(t);
                }
            }
            return out;
        }
    }
    for (GameObject* root : roots_) {
        if (includeInactive || root->ActiveSelf()) {
            root->AppendComponentsInChildren(out, includeInactive);
        }
    }
    return out;
}

}  // namespace bh
