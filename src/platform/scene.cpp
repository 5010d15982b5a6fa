#include "platform/scene.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/children_snapshot.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bh {

namespace {

// Instance ids and transform stamps are process-wide so they never repeat across scenes.
uint64_t gNextInstanceId = 1;
uint64_t gTransformStamp = 0;

constexpr int kMaxDestroyPasses = 16;

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            out.push_back(path.substr(start));
            return out;
        }
        out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

// Depth-first over candidates whose names match the path; duplicate names are all tried.
Transform* FindPath(const std::vector<Transform*>& candidates,
                    const std::vector<std::string_view>& segments, size_t index,
                    bool includeInactive) {
    for (Transform* t : candidates) {
        GameObject& go = t->gameObject();
        if (go.Name() != segments[index] || (!includeInactive && !go.ActiveSelf())) {
            continue;
        }
        if (index + 1 == segments.size()) {
            return t;
        }
        if (Transform* found = FindPath(t->Children(), segments, index + 1, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

// Counts nesting of frame passes, so freeing can be refused while one runs.
struct PassScope {
    explicit PassScope(int& depth) : depth_(depth) { ++depth_; }
    ~PassScope() { --depth_; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
    int& depth_;
};

}  // namespace

uint32_t detail::ComponentTypeId(std::type_index type) {
    static std::unordered_map<std::type_index, uint32_t> ids;
    auto [it, added] = ids.try_emplace(type, uint32_t(ids.size()));
    return it->second;
}

uint64_t Scene::NextInstanceId() {
    return gNextInstanceId;
}

// ---- Object

Object::Object()
    : instanceId_(gNextInstanceId++), control_(std::make_shared<detail::ObjectControl>()) {
    control_->object = this;
}

Object::~Object() {
    control_->object = nullptr;
    control_->destroyPending = true;
}

// ---- Transform

void Transform::Touch() {
    version_ = ++gTransformStamp;
    if (uiElement_) {
        MarkLayout(kLayoutSelf);
    }
    // Most transforms carry nothing that follows their changes (UI, scenery): no call for them.
    if (!changeQueued_ && gameObject_.followersBelow_) {
        QueueChange();
    }
}

void Transform::MarkLayout(uint8_t bits) {
    if (detail::gUiQuiet != 0) {
        return;
    }
    // A UI element under an inactive object is not laid out, and activating that object marks
    // it: so a hidden window animating its content (a spinning glow, a tween) costs no pass.
    // Found hidden once, it stays hidden until something is activated or re-parented, so its
    // next changes do not walk up again.
    if (hiddenAt_ == detail::gActivationEpoch) {
        return;
    }
    for (const Transform* t = this; t; t = t->parent_) {
        if (!t->gameObject_.activeSelf_) {
            hiddenAt_ = detail::gActivationEpoch;
            return;
        }
    }
    layoutMarks_ |= bits;
    for (Transform* t = parent_; t; t = t->parent_) {
        t->layoutMarks_ |= kLayoutBelow;
    }
}

void Transform::SetUiElement(bool on) {
    if (on && !uiElement_) {
        uiElement_ = true;
        MarkLayout(kLayoutSelf);
    } else {
        uiElement_ = on;
    }
}

void Transform::QueueChange() {
    if (changeQueued_ || !gameObject_.followersBelow_) {
        return;
    }
    Scene& scene = gameObject_.GetScene();
    if (scene.trackChanges_) {
        changeQueued_ = true;
        scene.changed_.push_back(this);
    }
}

uint64_t Transform::Version() const {
    // Every change takes a fresh stamp larger than all earlier ones, so the maximum along the
    // parent chain grows whenever this or any ancestor changes (re-parenting touches the child).
    uint64_t v = version_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        v = std::max(v, t->version_);
    }
    return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Transform::Pose Transform::WorldPose() const {
    if (!parent_) {
        return {localPosition_, localRotation_, localScale_};
    }
    Pose p = parent_->WorldPose();
    return {p.position + p.rotation * Vector3::Scale(p.scale, localPosition_),
            p.rotation * localRotation_, Vector3::Scale(p.scale, localScale_)};
}

Vector3 Transform::Position() const {
    return WorldPose().position;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        const Pose parent = parent_->WorldPose();
        localPosition_ =
            SafeDivide(Quaternion::Inverse(parent.rotation) * (p - parent.position), parent.scale);
        localRotation_ = Quaternion::Inverse(parent.rotation) * q;
    } else {
        localPosition_ = p;
        localRotation_ = q;
    }
    Touch();
}

Quaternion Transform::Rotation() const {
    return WorldPose().rotation;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q;
    Touch();
}

Vector3 Transform::LossyScale() const {
    return WorldPose().scale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Pose p = WorldPose();
    return p.position + p.rotation * Vector3::Scale(p.scale, local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Pose p = WorldPose();
    return SafeDivide(Quaternion::Inverse(p.rotation) * (world - p.position), p.scale);
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) {
        return;
    }
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform: cannot make '{}' a child of '{}', which is itself or below it",
                   gameObject_.Name(), parent->gameObject().Name());
        return;
    }
    Scene& scene = gameObject_.GetScene();
    const bool wasActive = gameObject_.ActiveInHierarchy();
    const Pose world = WorldPose();
    MarkParentLayout();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        std::erase(scene.roots_, &gameObject_);
    }
    parent_ = parent;
    ++detail::gActivationEpoch;
    if (parent_) {
        parent_->children_.push_back(this);
        if (gameObject_.framesBelow_) {
            parent_->gameObject().MarkFramesBelow();
        }
        if (gameObject_.followersBelow_) {
            parent_->gameObject().MarkFollowersBelow();
        }
        if (gameObject_.listedBelow_) {
            parent_->gameObject().MarkListedBelow();
        }
    } else {
        scene.roots_.push_back(&gameObject_);
    }

    if (keepWorldPose) {
        if (parent_) {
            Pose p = parent_->WorldPose();
            localPosition_ = SafeDivide(
                Quaternion::Inverse(p.rotation) * (world.position - p.position), p.scale);
            localRotation_ = Quaternion::Inverse(p.rotation) * world.rotation;
            localScale_ = SafeDivide(world.scale, p.scale);
        } else {
            localPosition_ = world.position;
            localRotation_ = world.rotation;
            localScale_ = world.scale;
        }
    }
    Touch();
    scene.InvalidateOrder(gameObject_.framesBelow_);

    // A child moved under an object that is being destroyed goes with it.
    if (parent_ && parent_->gameObject().IsDestroyed() && !gameObject_.IsDestroyed()) {
        scene.MarkDestroyPending(gameObject_);
    }
    const bool nowActive = gameObject_.ActiveInHierarchy();
    if (!wasActive && nowActive) {
        scene.Activate(gameObject_);
    } else if (wasActive && !nowActive) {
        scene.DisableTree(gameObject_);
    }
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return it == parent_->children_.end() ? -1 : int(it - parent_->children_.begin());
    }
    const auto& roots = gameObject_.GetScene().roots_;
    auto it = std::find(roots.begin(), roots.end(), &gameObject_);
    return it == roots.end() ? -1 : int(it - roots.begin());
}

namespace {
template <class T>
void MoveToIndex(std::vector<T*>& v, T* item, int index) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) {
        return;
    }
    v.erase(it);
    size_t at = size_t(std::clamp(index, 0, int(v.size())));
    v.insert(v.begin() + std::ptrdiff_t(at), item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    Scene& scene = gameObject_.GetScene();
    MarkParentLayout();
    if (parent_) {
        MoveToIndex(parent_->children_, this, index);
    } else {
        MoveToIndex(scene.roots_, &gameObject_, index);
    }
    scene.InvalidateOrder(gameObject_.framesBelow_);
}

void Transform::SetAsLastSibling() {
    size_t count = parent_ ? parent_->children_.size() : gameObject_.GetScene().roots_.size();
    SetSiblingIndex(int(count) - 1);
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    return FindPath(children_, SplitPath(path), 0, true);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// ---- Component

Transform& Component::transform() const {
    return gameObject_->transform();
}

Scene& Component::GetScene() const {
    return gameObject_->GetScene();
}

Engine& Component::GetEngine() const {
    return GetScene().GetEngine();
}

const Time& Component::GetTime() const {
    return GetEngine().GetTime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!gameObject_) {
        return;
    }
    GetScene().StructureChanged();
    if (gameObject_->transform_.IsUiElement()) {
        gameObject_->transform_.MarkLayoutChanged();
    }
    if (enabled) {
        if (awoken_ && !enabledCalled_ && !IsDestroyed() && gameObject_->ActiveInHierarchy()) {
            GetScene().CallEnable(*this);
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

// ---- GameObject

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first, last added first, while the object is still whole.
    while (!components_.empty()) {
        std::unique_ptr<Component> c = std::move(components_.back());
        components_.pop_back();
        c.reset();
    }
}

void GameObject::SetLayer(int layer) {
    if (layer_ != layer) {
        layer_ = layer;
        transform_.QueueChange();
    }
}

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    scene_.StructureChanged();
}

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    scene_.StructureChanged();
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (!t->gameObject().activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    if (active) {
        ++detail::gActivationEpoch;
    }
    scene_.StructureChanged();
    const bool now = ActiveInHierarchy();
    if (was != now && transform_.uiElement_) {
        if (now) {
            transform_.MarkLayoutChanged();
        } else {
            transform_.MarkParentLayout();
        }
    }
    if (!was && now) {
        scene_.Activate(*this);
    } else if (was && !now) {
        scene_.DisableTree(*this);
    }
}

void GameObject::MarkFramesBelow() {
    // Set on every ancestor too, so a set mark is always set all the way up.
    for (GameObject* go = this; go && !go->framesBelow_;) {
        go->framesBelow_ = true;
        Transform* parent = go->transform_.parent_;
        go = parent ? &parent->gameObject() : nullptr;
    }
}

void GameObject::MarkFollowersBelow() {
    for (GameObject* go = this; go && !go->followersBelow_;) {
        go->followersBelow_ = true;
        Transform* parent = go->transform_.parent_;
        go = parent ? &parent->gameObject() : nullptr;
    }
}

void GameObject::MarkListedBelow() {
    for (GameObject* go = this; go && !go->listedBelow_;) {
        go->listedBelow_ = true;
        Transform* parent = go->transform_.parent_;
        go = parent ? &parent->gameObject() : nullptr;
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t typeId,
                                 uint8_t frameCallbacks, uint8_t contactCallbacks,
                                 bool followsChanges, bool listed) {
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.typeId_ = typeId;
    ref.frameCallbacks_ = frameCallbacks;
    ref.contactCallbacks_ = contactCallbacks;
    if (frameCallbacks != 0) {
        MarkFramesBelow();
    }
    if (followsChanges) {
        MarkFollowersBelow();
    }
    if (listed) {
        ref.listed_ = true;
        scene_.listed_.emplace_back(&ref);
        MarkListedBelow();
    }
    if (IsDestroyed()) {
        ref.Control()->destroyPending = true;
    }
    components_.push_back(std::move(c));
    scene_.InvalidateOrder(frameCallbacks != 0);
    if (ActiveInHierarchy() && !IsDestroyed()) {
        scene_.ConstructIfNeeded(ref);
        scene_.AwakeAndEnable(ref);
    }
    if (transform_.uiElement_) {
        transform_.MarkLayoutChanged();
    }
}

// ---- Layers

namespace Layers {
namespace {
constexpr std::array<const char*, 4> kNames = {"Default", "IgnoreCollision", "UI", "Ground"};
}

int NameToLayer(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) {
            return int(i);
        }
    }
    return -1;
}

const char* LayerToName(int layer) {
    return layer >= 0 && size_t(layer) < kNames.size() ? kNames[size_t(layer)] : "";
}
}  // namespace Layers

// ---- Scene

Scene::Scene(Engine& engine) : engine_(engine) {
    staging_ = std::make_unique<GameObject>(*this, "[staging]");
    staging_->activeSelf_ = false;
}

const std::vector<Handle<Component>>& Scene::ListedComponents() const {
    std::erase_if(listed_, [](const Handle<Component>& h) { return !h; });
    return listed_;
}

Scene::~Scene() {
    // Everything still alive gets its final callbacks, as if destroyed at the end of a frame.
    for (int round = 0; round < 4; ++round) {
        for (GameObject* root : std::vector<GameObject*>(roots_)) {
            Destroy(*root);
        }
        for (Transform* t : std::vector<Transform*>(staging_->transform().Children())) {
            Destroy(t->gameObject());
        }
        FlushDestroyed();
        if (roots_.empty() && staging_->transform().ChildCount() == 0 && destroyQueue_.empty()) {
            break;
        }
    }
    startQueue_.clear();
    destroyQueue_.clear();
    changed_.clear();
    roots_.clear();
    objects_.clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    objects_.push_back(std::move(owned));
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
        if (parent->gameObject().IsDestroyed()) {
            go.Control()->destroyPending = true;
        }
    } else {
        roots_.push_back(&go);
    }
    InvalidateOrder(false);  // it has no component yet
    return go;
}

void Scene::MarkDestroyPending(GameObject& object) {
    StructureChanged();
    object.Control()->destroyPending = true;
    for (auto& c : object.components_) {
        c->Control()->destroyPending = true;
    }
    for (Transform* child : object.transform_.children_) {
        MarkDestroyPending(child->gameObject());
    }
}

void Scene::Destroy(GameObject& object) {
    if (object.IsDestroyed()) {
        return;
    }
    MarkDestroyPending(object);
    object.transform_.QueueChange();
    object.transform_.MarkParentLayout();
    destroyQueue_.push_back(object.Control());
}

void Scene::Destroy(Component& component) {
    if (component.IsDestroyed()) {
        return;
    }
    component.Control()->destroyPending = true;
    StructureChanged();
    component.transform().QueueChange();
    if (component.transform().uiElement_) {
        component.transform().MarkLayoutChanged();
    }
    destroyQueue_.push_back(component.Control());
}

void Scene::FinalizeComponent(Component& c) {
    if (c.finalized_) {
        return;
    }
    c.finalized_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) {
        c.OnDestroy();
    }
}

void Scene::FinalizeTree(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        FinalizeComponent(*object.components_[i]);
    }
    for (Transform* child : detail::ChildrenSnapshot(object.transform_.children_)) {
        if (child->parent_ == &object.transform_) {
            FinalizeTree(child->gameObject());
        }
    }
}

bool Scene::HasUnfinalized(const GameObject& object) const {
    for (auto& c : object.components_) {
        if (!c->finalized_) {
            return true;
        }
    }
    for (Transform* child : object.transform_.children_) {
        if (HasUnfinalized(child->gameObject())) {
            return true;
        }
    }
    return false;
}

void Scene::DetachForFree(GameObject& object) {
    Transform& t = object.transform_;
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
        ++detail::gActivationEpoch;
    } else {
        std::erase(roots_, &object);
    }
    auto mark = [](auto& self, GameObject& go) -> void {
        go.freeing_ = true;
        for (Transform* child : go.transform_.children_) {
            self(self, child->gameObject());
        }
    };
    mark(mark, object);
}

void Scene::FlushDestroyed() {
    if (passDepth_ > 0) {
        Log::Warning("Scene: FlushDestroyed during a frame pass is ignored; it runs at frame end");
        return;
    }
    if (flushing_) {
        return;  // requested from a final callback: the running flush takes care of it
    }
    flushing_ = true;
    for (int pass = 0; !destroyQueue_.empty(); ++pass) {
        if (pass == kMaxDestroyPasses) {
            Log::Warning(
                "Scene: destruction still causes more destruction after {} passes; {} queued "
                "object(s) wait for the next frame",
                kMaxDestroyPasses, destroyQueue_.size());
            break;
        }
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();

        // Pass one: final callbacks of everything queued, parents before children.
        for (auto& control : batch) {
            if (Object* o = control->object) {
                if (auto* go = dynamic_cast<GameObject*>(o)) {
                    FinalizeTree(*go);
                } else {
                    FinalizeComponent(static_cast<Component&>(*o));
                }
            }
        }

        // Pass two: free. Something that got new, never-finalized members during pass one
        // (a child created under a dying object) waits for the next pass's finals.
        std::vector<std::shared_ptr<detail::ObjectControl>> requeue;
        bool freeObjects = false;
        bool frameLists = false;  // whether anything freed is in the frame-callback lists
        for (auto& control : batch) {
            Object* o = control->object;
            if (!o) {
                continue;
            }
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (go->freeing_) {
                    continue;
                }
                if (HasUnfinalized(*go)) {
                    requeue.push_back(control);
                    continue;
                }
                frameLists = frameLists || go->framesBelow_;
                DetachForFree(*go);
                freeObjects = true;
            } else {
                auto& c = static_cast<Component&>(*o);
                GameObject& owner = *c.gameObject_;
                if (owner.freeing_) {
                    continue;
                }
                auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                                       [&](const auto& p) { return p.get() == &c; });
                if (it != owner.components_.end()) {
                    frameLists = frameLists || c.frameCallbacks_ != 0;
                    std::unique_ptr<Component> dying = std::move(*it);
                    owner.components_.erase(it);
                    dying.reset();
                }
            }
        }
        InvalidateOrder(frameLists);
        if (freeObjects) {
            std::erase_if(changed_, [](Transform* t) { return t->gameObject().freeing_; });
            std::vector<std::unique_ptr<GameObject>> dying;
            for (auto& p : objects_) {
                if (p->freeing_) {
                    dying.push_back(std::move(p));
                }
            }
            std::erase_if(objects_, [](const auto& p) { return !p; });
            while (!dying.empty()) {
                dying.pop_back();  // children were created after their parents: freed first
            }
        }
        destroyQueue_.insert(destroyQueue_.end(), requeue.begin(), requeue.end());
    }
    flushing_ = false;
}

GameObject* Scene::Find(std::string_view path, bool includeInactive) const {
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    if (path.empty()) {
        return nullptr;
    }
    std::vector<Transform*> roots;
    roots.reserve(roots_.size());
    for (GameObject* r : roots_) {
        roots.push_back(&r->transform());
    }
    Transform* t = FindPath(roots, SplitPath(path), 0, includeInactive);
    return t ? &t->gameObject() : nullptr;
}

namespace {
void CollectTagged(GameObject& go, std::string_view tag, std::vector<GameObject*>& out,
                   bool firstOnly) {
    if (!go.ActiveSelf() || (firstOnly && !out.empty())) {
        return;
    }
    if (go.CompareTag(tag) && !go.IsDestroyed()) {
        out.push_back(&go);
    }
    for (Transform* child : go.transform().Children()) {
        CollectTagged(child->gameObject(), tag, out, firstOnly);
    }
}
}  // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_) {
        CollectTagged(*r, tag, out, true);
        if (!out.empty()) {
            return out.front();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_) {
        CollectTagged(*r, tag, out, false);
    }
    return out;
}

void Scene::TakeChangedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(changed_);
    for (Transform* t : out) {
        t->changeQueued_ = false;
    }
}

std::shared_ptr<const Scene::Orders> Scene::Ordered() const {
    if (!order_) {
        auto orders = std::make_shared<Orders>();
        auto walk = [&](auto& self, const GameObject& go) -> void {
            if (!go.framesBelow_) {
                return;  // nothing here or below has a frame callback (rooms' static shapes)
            }
            for (auto& c : go.components_) {
                Component* p = c.get();
                if (p->frameCallbacks_ & detail::kCallsUpdate) {
                    orders->update.push_back(p);
                }
                if (p->frameCallbacks_ & detail::kCallsFixedUpdate) {
                    orders->fixedUpdate.push_back(p);
                }
                if (p->frameCallbacks_ & detail::kCallsLateUpdate) {
                    orders->lateUpdate.push_back(p);
                }
            }
            for (Transform* child : go.transform_.children_) {
                self(self, child->gameObject());
            }
        };
        for (GameObject* r : roots_) {
            walk(walk, *r);
        }
        order_ = std::move(orders);
    }
    return order_;
}

const std::vector<Component*>& Scene::ListedInOrder() const {
    if (listedInOrderVersion_ != structureVersion_) {
        listedInOrderVersion_ = structureVersion_;
        listedInOrder_.clear();
        // The walk FindObjectsOfType makes over active objects, without the subtrees that hold
        // no listed component.
        auto walk = [&](auto& self, const GameObject& go) -> void {
            if (!go.listedBelow_ || !go.activeSelf_) {
                return;
            }
            for (auto& c : go.components_) {
                if (c->listed_ && !c->IsDestroyed()) {
                    listedInOrder_.push_back(c.get());
                }
            }
            for (Transform* child : go.transform_.children_) {
                self(self, child->gameObject());
            }
        };
        for (GameObject* r : roots_) {
            walk(walk, *r);
        }
    }
    return listedInOrder_;
}

std::shared_ptr<const Scene::ComponentList> Scene::AllOrdered() const {
    if (!all_) {
        auto all = std::make_shared<ComponentList>();
        auto walk = [&](auto& self, const GameObject& go) -> void {
            for (auto& c : go.components_) {
                all->push_back(c.get());
            }
            for (Transform* child : go.transform_.children_) {
                self(self, child->gameObject());
            }
        };
        for (GameObject* r : roots_) {
            walk(walk, *r);
        }
        all_ = std::move(all);
    }
    return all_;
}

void Scene::ConstructIfNeeded(Component& c) {
    if (c.constructed_) {
        return;
    }
    c.constructed_ = true;
    if (container_) {
        c.Construct(*container_);
    }
}

void Scene::CallEnable(Component& c) {
    c.enabledCalled_ = true;
    if (!c.started_ && !c.startQueued_) {
        if (c.startFrame_ == 0) {
            c.startFrame_ = engine_.GetTime().frameCount + 1;
        }
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void Scene::AwakeAndEnable(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && !c.IsDestroyed() && c.gameObject_->ActiveInHierarchy()) {
        CallEnable(c);
    }
}

void Scene::Activate(GameObject& root) {
    ConstructTree(root);
    AwakeEnableTree(root);
}

void Scene::ConstructTree(GameObject& object) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        ConstructIfNeeded(*object.components_[i]);
    }
    for (Transform* child : detail::ChildrenSnapshot(object.transform_.children_)) {
        if (child->parent_ == &object.transform_) {
            ConstructTree(child->gameObject());
        }
    }
}

void Scene::AwakeEnableTree(GameObject& object) {
    if (object.IsDestroyed()) {
        return;
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.ActiveInHierarchy()) {
            return;  // a callback switched the object off again
        }
        Component& c = *object.components_[i];
        if (c.IsDestroyed()) {
            continue;
        }
        ConstructIfNeeded(c);
        AwakeAndEnable(c);
    }
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (Transform* child : detail::ChildrenSnapshot(object.transform_.children_)) {
        if (child->parent_ == &object.transform_ && child->gameObject().ActiveSelf()) {
            AwakeEnableTree(child->gameObject());
        }
    }
}

void Scene::DisableTree(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
    }
    for (Transform* child : detail::ChildrenSnapshot(object.transform_.children_)) {
        if (child->parent_ == &object.transform_) {
            DisableTree(child->gameObject());
        }
    }
}

void Scene::RunStarts() {
    if (startQueue_.empty()) {
        return;
    }
    PassScope scope(passDepth_);
    const uint64_t frame = engine_.GetTime().frameCount;
    auto batch = std::move(startQueue_);
    startQueue_.clear();
    std::vector<Handle<Component>> waiting;
    for (auto& h : batch) {
        Component* c = h.Get();
        if (!c || c->started_) {
            continue;
        }
        if (c->IsDestroyed() || !c->enabledCalled_) {
            c->startQueued_ = false;  // queued again when next enabled
            continue;
        }
        if (c->startFrame_ > frame) {
            waiting.push_back(h);
            continue;
        }
        c->startQueued_ = false;
        c->started_ = true;
        c->Start();
    }
    // Those still waiting keep their place ahead of anything enabled during these Starts.
    waiting.insert(waiting.end(), startQueue_.begin(), startQueue_.end());
    startQueue_ = std::move(waiting);
}

void Scene::RunPass(ComponentList Orders::*list, void (Component::*callback)()) {
    std::shared_ptr<const Orders> orders = Ordered();
    PassScope scope(passDepth_);
    for (Component* c : (*orders).*list) {
        // Freeing waits for the end of the frame, so every pointer of the snapshot is alive.
        if (c->started_ && c->enabledCalled_ && !c->IsDestroyed()) {
            (c->*callback)();
        }
    }
}

void Scene::RunFixedUpdate() {
    RunPass(&Orders::fixedUpdate, &Component::FixedUpdate);
}

void Scene::RunUpdate() {
    RunPass(&Orders::update, &Component::Update);
}

void Scene::RunLateUpdate() {
    RunPass(&Orders::lateUpdate, &Component::LateUpdate);
}

void Scene::BroadcastApplicationFocus(bool hasFocus) {
    std::shared_ptr<const ComponentList> all = AllOrdered();
    PassScope scope(passDepth_);
    for (Component* c : *all) {
        if (c->enabledCalled_ && !c->IsDestroyed()) {
            c->OnApplicationFocus(hasFocus);
        }
    }
}

void Scene::BroadcastApplicationPause(bool paused) {
    std::shared_ptr<const ComponentList> all = AllOrdered();
    PassScope scope(passDepth_);
    for (Component* c : *all) {
        if (c->enabledCalled_ && !c->IsDestroyed()) {
            c->OnApplicationPause(paused);
        }
    }
}

void Scene::ForEachComponent(const std::function<void(Component&)>& fn,
                             bool includeInactive) const {
    std::shared_ptr<const ComponentList> all = AllOrdered();
    PassScope scope(passDepth_);
    for (Component* c : *all) {
        if (!c->IsDestroyed() && (includeInactive || c->gameObject().ActiveInHierarchy())) {
            fn(*c);
        }
    }
}

}  // namespace bh
