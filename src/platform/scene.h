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
//    by the next one.
//  - Focus and pause reach components that are active and enabled.
//  - World pose is readable and writable whether or not the object is active. The world scale
//    is the product of the local scales (exact unless non-uniform scale meets rotation).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/math.h"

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
// Shared by an object and every handle to it; cleared when the object is freed.
struct ObjectControl {
    Object* object = nullptr;
    bool destroyPending = false;
};
}  // namespace detail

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

  private:
    friend class GameObject;
    friend class Scene;
    GameObject& gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
    void Touch();
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    Pose WorldPose() const;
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

  private:
    friend class GameObject;
    friend class Scene;
    friend class Container;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool constructed_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;    // waiting in the scene's start list
    bool finalized_ = false;      // OnDisable/OnDestroy of the destruction have run
    uint64_t startFrame_ = 0;     // the frame in which Start may run at the earliest (0: unset)
};

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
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
        AttachComponent(std::move(c), typeid(T));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                out.push_back(t);
            }
        }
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
    void AttachComponent(std::unique_ptr<Component> c, std::type_index type);

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool freeing_ = false;  // being freed by the current destruction pass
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

    // Inactive holder outside the roots: templates are built under it, so nothing in them is
    // awoken before the whole hierarchy has been injected.
    Transform& StagingRoot() { return staging_->transform(); }
    std::shared_ptr<const ComponentList> Ordered() const;
    void InvalidateOrder() { order_.reset(); }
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
    void RunPass(void (Component::*callback)());

    Engine& engine_;
    Container* container_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::unique_ptr<GameObject> staging_;
    std::vector<std::shared_ptr<detail::ObjectControl>> destroyQueue_;
    std::vector<Handle<Component>> startQueue_;
    mutable std::shared_ptr<const ComponentList> order_;  // null when the hierarchy changed
    mutable int passDepth_ = 0;  // inside a frame pass: freeing is not allowed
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
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) {
        return out;
    }
    for (T* c : GetComponents<T>()) {
        out.push_back(c);
    }
    for (Transform* child : transform_.Children()) {
        for (T* c : child->gameObject().GetComponentsInChildren<T>(includeInactive)) {
            out.push_back(c);
        }
    }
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
    for (GameObject* root : roots_) {
        for (T* c : root->GetComponentsInChildren<T>(includeInactive)) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace bh
