/*
 * Keeps a tree of objects and takes their components through life: construct, awake, enable,
 * start, updates, disable, destroy. Attaching or activating leads to AwakeAndEnable, and
 * CallEnable queues the first Start for RunStarts. Update passes walk ready-made lists in
 * hierarchy order, where an entry's slot in runFlags_ tells whether it may be called. Destroy
 * marks and queues; FlushDestroyed gives the final callbacks and frees, and must run outside
 * passes, which hold raw pointers. Transforms store local values, work out world values through
 * their parents and stamp every change.
 */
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

// Final callbacks may destroy or create more objects without end; this bounds the work of one
// flush.
constexpr int kMaxDestroyPasses = 16;

// The pieces are views into path, so its text must outlive them. Empty pieces are kept: "a//b"
// gives "a", "" and "b", and the empty one matches just an object with an empty name.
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
        // Testing each object's own flag is enough, because the search comes down from above and
        // has tested every candidate on the way.
        if (go.Name() != segments[index] || (!includeInactive && !go.ActiveSelf())) {
            continue;
        }
        if (index + 1 == segments.size()) {
            return t;
        }
        // A dead end falls through to the next object of the same name. With two roots "A" of
        // which the second has a child "B", "A/B" is still found.
        if (Transform* found = FindPath(t->Children(), segments, index + 1, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

// An axis scaled to 0 cannot be undone; it gives 0 here instead of an infinity or NaN that would
// spread into every child.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

// Counts nesting of frame passes, so freeing can be refused while one runs.
struct PassScope {
    explicit PassScope(int& depth) : depth_(depth) { ++depth_; }
    ~PassScope() { --depth_; }
    // A copy would lower the depth a second time and let freeing start during a pass.
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
    int& depth_;
};

}  // namespace

uint32_t detail::ComponentTypeId(std::type_index type) {
    static std::unordered_map<std::type_index, uint32_t> ids;
    // The size is read before the insertion, so types are numbered 0, 1, 2 in the order they are
    // first asked for. The numbers can differ between runs and must not be saved.
    auto [it, added] = ids.try_emplace(type, uint32_t(ids.size()));
    return it->second;
}

uint64_t Scene::NextInstanceId() {
    // Tells the id the next object will get without using it up, so whatever is created afterwards
    // has this id or a larger one.
    return gNextInstanceId;
}

// ---- Object

Object::Object()
    : instanceId_(gNextInstanceId++), control_(std::make_shared<detail::ObjectControl>()) {
    control_->object = this;
}

Object::~Object() {
    // The control block is shared and can outlive the object. FlushDestroyed skips a queued entry
    // whose object is null, as happens when a parent was freed earlier.
    control_->object = nullptr;
    control_->destroyPending = true;
}

// ---- Transform

void Transform::Touch() {
    // Setters call this after storing their new values. Children are not touched: they see the
    // change through Version().
    version_ = ++gTransformStamp;
    if (uiElement_) {
        MarkLayout(kLayoutSelf);
    }
    // Most transforms carry nothing that follows their changes (UI, scenery): no call for them.
    if (!changeQueued_ && gameObject_.followersBelow_) {
        QueueChange();
    }
}

// Puts the bits on this transform and kLayoutBelow on all its ancestors, so the way to a change
// can be followed down from the root. While gUiQuiet is not 0, requests are dropped, not kept for
// later.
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
    // The whole chain is checked before a single bit is set. If it is hidden at epoch 7, later
    // calls return at once until something raises the epoch to 8.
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

// Becoming a UI element asks for layout; ceasing to be one does not.
void Transform::SetUiElement(bool on) {
    if (on && !uiElement_) {
        uiElement_ = true;
        MarkLayout(kLayoutSelf);
    } else {
        uiElement_ = on;
    }
}

// changeQueued_ keeps a transform in the list once, however often it changes, until
// TakeChangedTransforms clears it. It stays false while the scene does not track changes, so the
// first change after tracking begins is still queued.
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
    // With an own stamp of 3 and a parent's of 5 the result is 5; if this transform then moves and
    // is stamped 6, it is 6.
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

// Combines the poses from the root down, anew on every call, so the cost grows with depth. With a
// parent at (10, 0, 0) scaled by 2, the local position (1, 0, 0) becomes (12, 0, 0). Scales are
// multiplied axis by axis, so the skew of a rotated child under uneven scale is not represented.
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
    // The world point is turned into the parent's space: under a parent at (10, 0, 0) scaled by 2,
    // (12, 0, 0) is stored as (1, 0, 0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

// Works out the parent's pose once and stamps once, where two separate setters would do both
// twice.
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
    // World rotation is parent * local, so the local one is the parent's inverse applied from the
    // left; the other order would be wrong.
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

// Undoes TransformPoint in the opposite order: position, then rotation, then scale. An axis whose
// world scale is 0 comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Pose p = WorldPose();
    return SafeDivide(Quaternion::Inverse(p.rotation) * (world - p.position), p.scale);
}

// Moves the subtree in fixed steps: note the old state, leave the lists, relink, correct the pose,
// enter the lists again, and run callbacks last, when the tree is whole. Callbacks may change the
// tree themselves, so nothing that relies on its shape may follow them.
void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) {
        return;
    }
    // IsChildOf also holds for the transform itself. Without this test the parent chain would
    // become a loop, and every walk to the root would never end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform: cannot make '{}' a child of '{}', which is itself or below it",
                   gameObject_.Name(), parent->gameObject().Name());
        return;
    }
    Scene& scene = gameObject_.GetScene();
    // Both values depend on the old parents, so they must be read before the links change.
    const bool wasActive = gameObject_.ActiveInHierarchy();
    const Pose world = WorldPose();
    MarkParentLayout();
    // The entries leave while the subtree still hangs in its old place, and return below once the
    // new place is known. A subtree under the staging object has no entries to remove.
    if (gameObject_.framesBelow_ != 0 && scene.InFrameLists(gameObject_)) {
        scene.UnlistSubtree(gameObject_);
    }

    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        std::erase(scene.roots_, &gameObject_);
    }
    parent_ = parent;
    // A subtree found hidden may be visible under its new parent, so what MarkLayout remembered no
    // longer counts.
    ++detail::gActivationEpoch;
    if (parent_) {
        parent_->children_.push_back(this);
        // The new ancestors must carry the marks of what they now hold, or the walks that skip
        // unmarked subtrees would miss it. The old ancestors keep theirs, which costs some
        // needless visits but loses nothing.
        if (gameObject_.framesBelow_ != 0) {
            parent_->gameObject().MarkFramesBelow(gameObject_.framesBelow_);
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

    // Local values are worked out again so that the object stays where it was in the world.
    // Otherwise they are kept, and the object moves along with its new parent.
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
    // Needed even if no local value changed, since the world pose now follows other parents.
    Touch();
    if (gameObject_.framesBelow_ != 0 && scene.InFrameLists(gameObject_)) {
        scene.ListSubtree(gameObject_);
    }
    scene.InvalidateOrder();

    // A child moved under an object that is being destroyed goes with it.
    if (parent_ && parent_->gameObject().IsDestroyed() && !gameObject_.IsDestroyed()) {
        scene.MarkDestroyPending(gameObject_);
    }
    const bool nowActive = gameObject_.ActiveInHierarchy();
    // Activity can change without SetActive, for instance when an object leaves the inactive
    // staging object. That is the moment its components are constructed and awoken.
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

// Searches the list, so the cost grows with the number of siblings. The staging object is neither
// a child nor a root and gives -1.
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
// The index counts places after the item has been taken out: moving A to 1 in A, B, C gives B, A,
// C. Values out of range go to the nearest end.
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
    // Order among siblings is also the order of updates, so the subtree's entries are taken out
    // and put back at their new place.
    const bool listed = gameObject_.framesBelow_ != 0 && scene.InFrameLists(gameObject_);
    if (listed) {
        scene.UnlistSubtree(gameObject_);
    }
    if (parent_) {
        MoveToIndex(parent_->children_, this, index);
    } else {
        MoveToIndex(scene.roots_, &gameObject_, index);
    }
    if (listed) {
        scene.ListSubtree(gameObject_);
    }
    scene.InvalidateOrder();
}

void Transform::SetAsLastSibling() {
    size_t count = parent_ ? parent_->children_.size() : gameObject_.GetScene().roots_.size();
    // With three siblings this asks for 2, the last place once the item itself is out of the list.
    SetSiblingIndex(int(count) - 1);
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    // The path starts at the children, not at this transform, and inactive objects are found too,
    // unlike in Scene::Find when it is told to leave them out.
    return FindPath(children_, SplitPath(path), 0, true);
}

// Also true for the transform itself, which SetParent relies on.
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
    // gameObject_ is filled in by AttachComponent, after the component's constructor has run. A
    // constructor therefore cannot use this or the accessors below.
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

// Before the component is attached this just records the wish, and AttachComponent acts on it
// later.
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
        // A component that is not awake yet gets its OnEnable from AwakeAndEnable, after Awake.
        // enabledCalled_ pairs the callbacks: each OnDisable answers one earlier OnEnable.
        if (awoken_ && !enabledCalled_ && !IsDestroyed() && gameObject_->ActiveInHierarchy()) {
            GetScene().CallEnable(*this);
        }
    } else if (enabledCalled_) {
        // The state is settled before the callback, so code in OnDisable that switches the
        // component again starts from the right state and cannot cause a second OnDisable.
        enabledCalled_ = false;
        GetScene().SyncRunFlag(*this);
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

// ---- GameObject

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {
    // Tells FlushDestroyed which type to cast a queued object to.
    Control()->gameObject = true;
}

GameObject::~GameObject() {
    // Components go first, last added first, while the object is still whole.
    while (!components_.empty()) {
        // The component leaves the list before it is destroyed, so its destructor does not find
        // itself among the object's components.
        std::unique_ptr<Component> c = std::move(components_.back());
        components_.pop_back();
        c.reset();
    }
}

void GameObject::SetLayer(int layer) {
    if (layer_ != layer) {
        layer_ = layer;
        // The change is queued without a new stamp, since the pose is the same.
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

// Walks up to the root at every call. Objects below the staging object are always inactive by this
// test.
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
    // Compared with the state after the switch. Under an inactive parent both are false, so no
    // callback runs until that parent is activated.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    // Switching off can show nothing that was hidden, so only switching on makes MarkLayout look
    // again.
    if (active) {
        ++detail::gActivationEpoch;
    }
    scene_.StructureChanged();
    const bool now = ActiveInHierarchy();
    if (was != now && transform_.uiElement_) {
        if (now) {
            transform_.MarkLayoutChanged();
        } else {
            // A hidden element is no longer laid out itself, but its parent may have to close the
            // gap.
            transform_.MarkParentLayout();
        }
    }
    if (!was && now) {
        scene_.Activate(*this);
    } else if (was && !now) {
        scene_.DisableTree(*this);
    }
}

// Stops at the first object that has all the bits, because its ancestors then have them too. A
// second component of the same kind in a subtree thus costs almost nothing. The two methods below
// work the same way.
void GameObject::MarkFramesBelow(uint8_t callbacks) {
    // Set on every ancestor too, so a set mark is always set all the way up.
    for (GameObject* go = this; go && (go->framesBelow_ & callbacks) != callbacks;) {
        go->framesBelow_ |= callbacks;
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

// Fills in the component and its marks first, then adds it to the object, then to the update
// lists, and runs its callbacks near the end. ref stays valid when c is moved, because the
// component itself does not move.
void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t typeId,
                                 uint8_t frameCallbacks, uint8_t contactCallbacks,
                                 bool followsChanges, bool listed) {
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.typeId_ = typeId;
    ref.frameCallbacks_ = frameCallbacks;
    ref.contactCallbacks_ = contactCallbacks;
    if (frameCallbacks != 0) {
        MarkFramesBelow(frameCallbacks);
        // The slot must exist before ListComponent, which copies it into the list entries.
        scene_.AssignFrameSlot(ref);
    }
    if (followsChanges) {
        MarkFollowersBelow();
    }
    if (listed) {
        ref.listed_ = true;
        scene_.listed_.emplace_back(&ref);
        MarkListedBelow();
    }
    // A component added to a dying object is dying from the start: it is never awoken and goes
    // when the object is freed.
    if (IsDestroyed()) {
        ref.Control()->destroyPending = true;
    }
    components_.push_back(std::move(c));
    // Must follow the push_back above, as ListComponent expects the component to be its object's
    // last.
    if (frameCallbacks != 0 && scene_.InFrameLists(*this)) {
        scene_.ListComponent(ref);
    }
    scene_.InvalidateOrder();
    // On an inactive object, or under the staging object, nothing runs now; Activate does the same
    // steps later.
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
// A name's position is its layer number, so changing the order would change the layers: "UI" is 2.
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
    // The test for a negative number comes first, since the cast would turn it into a huge index.
    return layer >= 0 && size_t(layer) < kNames.size() ? kNames[size_t(layer)] : "";
}
}  // namespace Layers

// ---- Scene

Scene::Scene(Engine& engine) : engine_(engine), order_(std::make_unique<Orders>()) {
    // The staging object is inactive and is not put among the roots. What is created below it
    // stays out of searches and update lists, and its components sleep until they are moved out.
    staging_ = std::make_unique<GameObject>(*this, "[staging]");
    staging_->activeSelf_ = false;
}

const std::vector<Handle<Component>>& Scene::ListedComponents() const {
    // Handles of freed components are dropped here, when the list is asked for, rather than at
    // each destruction.
    std::erase_if(listed_, [](const Handle<Component>& h) { return !h; });
    return listed_;
}

// Final callbacks may create further objects, so the destruction is repeated, at most four times.
// What is left after that is freed without callbacks.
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
    // The queues and lists that point at objects are emptied before objects_ frees them.
    startQueue_.clear();
    destroyQueue_.clear();
    changed_.clear();
    roots_.clear();
    objects_.clear();
}

// Links the parent directly instead of through SetParent, since a new object has no list entries
// to move and no world pose to keep.
GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    // Added at the end, which keeps objects_ in the order of ids; FlushDestroyed depends on that.
    objects_.push_back(std::move(owned));
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
        // Created under a dying parent, the object shares its fate and is freed with it.
        if (parent->gameObject().IsDestroyed()) {
            go.Control()->destroyPending = true;
        }
    } else {
        roots_.push_back(&go);
    }
    InvalidateOrder();  // it has no component yet: the update lists stay as they are
    return go;
}

// Marks the whole subtree at once, so IsDestroyed() is true immediately and the run flags stop
// further updates within the current pass. No callback runs here.
void Scene::MarkDestroyPending(GameObject& object) {
    StructureChanged();
    object.Control()->destroyPending = true;
    for (auto& c : object.components_) {
        c->Control()->destroyPending = true;
        SyncRunFlag(*c);
    }
    for (Transform* child : object.transform_.children_) {
        MarkDestroyPending(child->gameObject());
    }
}

void Scene::Destroy(GameObject& object) {
    // A second request, or one for a child of something already destroyed, adds nothing to the
    // queue. Just the top object is queued; FinalizeTree and DetachForFree reach the rest from it.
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
    SyncRunFlag(component);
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
    // Set before the callbacks, so one that leads back here does not run them twice. A component
    // that never awoke gets no OnDestroy.
    c.finalized_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        SyncRunFlag(c);
        c.OnDisable();
    }
    if (c.awoken_) {
        c.OnDestroy();
    }
}

void Scene::FinalizeTree(GameObject& object) {
    // Counted by index with the size read each time, because a callback may add components and
    // move the vector's storage.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        FinalizeComponent(*object.components_[i]);
    }
    for (Transform* child : detail::ChildrenSnapshot(object.transform_.children_)) {
        // The walk uses a snapshot, as callbacks may change the children; one that has been moved
        // elsewhere meanwhile no longer belongs to this tree.
        if (child->parent_ == &object.transform_) {
            FinalizeTree(child->gameObject());
        }
    }
}

// An object without components has nothing to finalise, so an empty child made during the
// callbacks does not delay the freeing.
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

// Unlinks just the top object from the living tree; below it the links stay. Every object of the
// subtree is marked and collected, so FlushDestroyed can pick them all out of objects_ in one
// walk.
void Scene::DetachForFree(GameObject& object) {
    Transform& t = object.transform_;
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
        ++detail::gActivationEpoch;
    } else {
        std::erase(roots_, &object);
    }
    auto mark = [this](auto& self, GameObject& go) -> void {
        go.freeing_ = true;
        freeingObjects_.push_back(&go);
        // Without frame callbacks in the subtree no component holds a slot, so there is nothing to
        // mark.
        if (go.framesBelow_ != 0) {
            for (auto& c : go.components_) {
                MarkLeaving(*c);
            }
        }
        for (Transform* child : go.transform_.children_) {
            self(self, child->gameObject());
        }
    };
    mark(mark, object);
}

void Scene::FlushDestroyed() {
    // A pass keeps raw pointers to components, and freeing one now would leave it with a dangling
    // pointer.
    if (passDepth_ > 0) {
        Log::Warning("Scene: FlushDestroyed during a frame pass is ignored; it runs at frame end");
        return;
    }
    if (flushing_) {
        return;  // requested from a final callback: the running flush takes care of it
    }
    flushing_ = true;
    for (int pass = 0; !destroyQueue_.empty(); ++pass) {
        // The queue is kept when the limit is reached, so the rest is handled by a later flush.
        if (pass == kMaxDestroyPasses) {
            Log::Warning(
                "Scene: destruction still causes more destruction after {} passes; {} queued "
                "object(s) wait for the next frame",
                kMaxDestroyPasses, destroyQueue_.size());
            break;
        }
        // The queue is taken over as a batch. What the callbacks destroy lands in the fresh queue
        // and gets its own pass.
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();

        // Pass one: final callbacks of everything queued, parents before children.
        for (auto& control : batch) {
            // Null when the object was freed along with something else since it was queued.
            if (Object* o = control->object) {
                if (control->gameObject) {
                    FinalizeTree(static_cast<GameObject&>(*o));
                } else {
                    FinalizeComponent(static_cast<Component&>(*o));
                }
            }
        }

        // Pass two: free. Something that got new, never-finalized members during pass one
        // (a child created under a dying object) waits for the next pass's finals.
        std::vector<std::shared_ptr<detail::ObjectControl>> requeue;
        bool freeObjects = false;
        for (auto& control : batch) {
            Object* o = control->object;
            if (!o) {
                continue;
            }
            if (control->gameObject) {
                auto* go = static_cast<GameObject*>(o);
                // A queued ancestor earlier in the batch has already claimed this object.
                if (go->freeing_) {
                    continue;
                }
                if (HasUnfinalized(*go)) {
                    requeue.push_back(control);
                    continue;
                }
                DetachForFree(*go);
                freeObjects = true;
            } else {
                auto& c = static_cast<Component&>(*o);
                GameObject& owner = *c.gameObject_;
                // The component is freed together with its object, so it needs no removal of its
                // own.
                if (owner.freeing_) {
                    continue;
                }
                auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                                       [&](const auto& p) { return p.get() == &c; });
                if (it != owner.components_.end()) {
                    // The slot has to be noted while the component still exists; the entry in the
                    // update lists goes further down.
                    MarkLeaving(c);
                    std::unique_ptr<Component> dying = std::move(*it);
                    owner.components_.erase(it);
                    dying.reset();
                }
            }
        }
        // The update lists drop the freed before anything else can be added in their slots.
        EraseLeaving(true);
        InvalidateOrder();
        if (freeObjects) {
            // Must come before the objects are freed, because it reads a flag inside them.
            std::erase_if(changed_, [](Transform* t) { return t->gameObject().freeing_; });
            // objects_ is in creation order, that is in instance id order: in that order the
            // freed are picked out of it by address, without reading the objects that stay.
            std::sort(freeingObjects_.begin(), freeingObjects_.end(),
                      [](const GameObject* a, const GameObject* b) {
                          return a->InstanceId() < b->InstanceId();
                      });
            std::vector<std::unique_ptr<GameObject>> dying;
            dying.reserve(freeingObjects_.size());
            size_t next = 0;
            for (auto& p : objects_) {
                // Both lists run in id order, so one walk finds all: with ids 1 to 5 and 2 and 4
                // to free, next moves on at 2 and again at 4. An object out of order would stop
                // the matching and trip the assertion.
                if (next < freeingObjects_.size() && p.get() == freeingObjects_[next]) {
                    dying.push_back(std::move(p));
                    ++next;
                }
            }
            BH_ASSERT(next == freeingObjects_.size(), "every freed object is found in order");
            freeingObjects_.clear();
            // The emptied places go before the destructors run, so objects_ holds no null pointer
            // at that time.
            std::erase_if(objects_, [](const auto& p) { return !p; });
            while (!dying.empty()) {
                dying.pop_back();  // children were created after their parents: freed first
            }
        }
        // Objects put back come after those the callbacks queued, and the loop goes on with both.
        destroyQueue_.insert(destroyQueue_.end(), requeue.begin(), requeue.end());
    }
    flushing_ = false;
}

GameObject* Scene::Find(std::string_view path, bool includeInactive) const {
    // A leading slash changes nothing: "/A/B" and "A/B" both start at the roots.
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
    // An inactive object hides its whole subtree from tag searches. With firstOnly the walk ends
    // soon after the first match, which is the first in hierarchy order.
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

// Swapping gives the scene the caller's old buffer, so its storage is used again. With the flags
// cleared, a later change queues the transform anew. The pointers are raw and do not outlast a
// flush that frees their objects.
void Scene::TakeChangedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(changed_);
    for (Transform* t : out) {
        t->changeQueued_ = false;
    }
}

// Only the top of the tree matters: everything is listed except what hangs below the staging
// object. Whether an object is active plays no part, since the run flags handle that.
bool Scene::InFrameLists(const GameObject& object) const {
    const Transform* t = &object.transform_;
    while (t->parent_) {
        t = t->parent_;
    }
    return &t->gameObject_ != staging_.get();
}

Scene::Orders& Scene::WritableOrders() {
    // A running pass walks the lists it started with: the change goes to a copy, and the lists
    // it walks are kept until it ends.
    if (order_->passes > 0) {
        auto copy = std::make_unique<Orders>(*order_);
        // No pass walks the copy yet, so further changes during the same pass go straight into it,
        // and the lists are copied once rather than for each change.
        copy->passes = 0;
        replacedOrders_.push_back(std::move(order_));
        order_ = std::move(copy);
    }
    return *order_;
}

void Scene::AssignFrameSlot(Component& c) {
    // Freed slots are used again, so runFlags_ grows no larger than the highest number of frame
    // components alive at once.
    if (freeFrameSlots_.empty()) {
        c.frameSlot_ = uint32_t(runFlags_.size());
        runFlags_.push_back(0);
    } else {
        c.frameSlot_ = freeFrameSlots_.back();
        freeFrameSlots_.pop_back();
    }
    SyncRunFlag(c);
}

// In hierarchy order an object's components come before its children, so the last match is sought
// among the children first, from the back. Subtrees without the callback are skipped by their
// mark.
Component* Scene::LastWith(const GameObject& object, uint8_t callback) {
    if ((object.framesBelow_ & callback) == 0) {
        return nullptr;
    }
    const std::vector<Transform*>& children = object.transform_.children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Component* c = LastWith((*it)->gameObject_, callback)) {
            return c;
        }
    }
    const auto& components = object.components_;
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (((*it)->frameCallbacks_ & callback) != 0) {
            return it->get();
        }
    }
    return nullptr;
}

Component* Scene::LastBefore(const GameObject& object, size_t count, uint8_t callback) const {
    // Backwards through the hierarchy order: the object's own earlier components, the subtrees
    // of its earlier siblings (last first), then the same for its parent, up to the roots.
    const GameObject* go = &object;
    while (true) {
        // count is the number of the object's own components that lie before the place in
        // question: ListComponent passes the new one's index, ListSubtree passes 0. The object
        // must be below a root, not below the staging object.
        for (size_t i = count; i-- > 0;) {
            if ((go->components_[i]->frameCallbacks_ & callback) != 0) {
                return go->components_[i].get();
            }
        }
        const Transform* parent = go->transform_.parent_;
        if (!parent) {
            auto at = std::find(roots_.begin(), roots_.end(), go);
            while (at != roots_.begin()) {
                --at;
                if (Component* c = LastWith(**at, callback)) {
                    return c;
                }
            }
            return nullptr;
        }
        const std::vector<Transform*>& siblings = parent->children_;
        auto at = std::find(siblings.begin(), siblings.end(), &go->transform_);
        while (at != siblings.begin()) {
            --at;
            if (Component* c = LastWith((*at)->gameObject_, callback)) {
                return c;
            }
        }
        go = &parent->gameObject_;
        // All components of the parent come before its children, so from here on each of them
        // counts.
        count = go->components_.size();
    }
}

void Scene::InsertAfter(FrameList& list, const Component* before, const FrameList& entries) {
    // With nothing before them, the entries go to the front.
    auto at = list.begin();
    if (before) {
        // Searched from the end: most additions land at or near it.
        auto found = std::find_if(list.rbegin(), list.rend(),
                                  [&](const FrameEntry& e) { return e.component == before; });
        BH_ASSERT(found != list.rend(), "an update list holds every component before the new one");
        // base() of a reverse iterator points one past the element found: in A, B, C with B as the
        // one before, it points at C, and the new entries land between the two.
        at = found.base();
    }
    list.insert(at, entries.begin(), entries.end());
}

void Scene::ListComponent(Component& c) {
    const GameObject& owner = *c.gameObject_;
    const size_t index = owner.components_.size() - 1;  // it was just added, last
    BH_ASSERT(owner.components_[index].get() == &c, "the listed component is its object's last");
    Orders& orders = WritableOrders();
    for (uint8_t callback :
         {detail::kCallsUpdate, detail::kCallsFixedUpdate, detail::kCallsLateUpdate}) {
        if ((c.frameCallbacks_ & callback) != 0) {
            // The place is looked up for each callback by itself, since the component before this
            // one may have an Update but no LateUpdate.
            InsertAfter(orders.For(callback), LastBefore(owner, index, callback),
                        {FrameEntry{&c, c.frameSlot_}});
        }
    }
}

// The subtree must already be in its final place and have no entries left. Its components are
// neighbours in hierarchy order, so they go in as one block per callback.
void Scene::ListSubtree(const GameObject& root) {
    Orders& orders = WritableOrders();
    FrameList entries;
    for (uint8_t callback :
         {detail::kCallsUpdate, detail::kCallsFixedUpdate, detail::kCallsLateUpdate}) {
        if ((root.framesBelow_ & callback) == 0) {
            continue;
        }
        entries.clear();
        auto walk = [&](auto& self, const GameObject& go) -> void {
            if ((go.framesBelow_ & callback) == 0) {
                return;  // nothing here or below has this callback (rooms' static shapes)
            }
            for (auto& c : go.components_) {
                if ((c->frameCallbacks_ & callback) != 0) {
                    entries.push_back({c.get(), c->frameSlot_});
                }
            }
            for (Transform* child : go.transform_.children_) {
                self(self, child->gameObject_);
            }
        };
        walk(walk, root);
        // A mark can outlive the component it was set for, so the walk may come back empty.
        if (!entries.empty()) {
            InsertAfter(orders.For(callback), LastBefore(root, 0, callback), entries);
        }
    }
}

void Scene::UnlistSubtree(const GameObject& root) {
    auto mark = [&](auto& self, const GameObject& go) -> void {
        if (go.framesBelow_ == 0) {
            return;
        }
        for (auto& c : go.components_) {
            MarkLeaving(*c);
        }
        for (Transform* child : go.transform_.children_) {
            self(self, child->gameObject_);
        }
    };
    mark(mark, root);
    // The slots are kept, as the components live on and are listed again after the move. The
    // leaving marks are gone on return, so a running pass over the old lists can still call them.
    EraseLeaving(false);
}

// A component without a slot has no frame callback and stands in no list. Each slot may be marked
// once per EraseLeaving, or it would be handed out to two components later.
void Scene::MarkLeaving(const Component& c) {
    if (c.frameSlot_ != Component::kNoFrameSlot) {
        runFlags_[c.frameSlot_] |= kLeaving;
        leavingSlots_.push_back(c.frameSlot_);
    }
}

void Scene::EraseLeaving(bool freeSlots) {
    if (leavingSlots_.empty()) {
        return;
    }
    // However many components leave, each list is gone through once.
    Orders& orders = WritableOrders();
    for (FrameList* list : {&orders.update, &orders.fixedUpdate, &orders.lateUpdate}) {
        std::erase_if(*list,
                      [&](const FrameEntry& e) { return (runFlags_[e.slot] & kLeaving) != 0; });
    }
    for (uint32_t slot : leavingSlots_) {
        runFlags_[slot] &= uint8_t(~kLeaving);
        if (freeSlots) {
            // The flags are wiped so that the next component to get this slot does not inherit
            // them.
            runFlags_[slot] = 0;
            freeFrameSlots_.push_back(slot);
        }
    }
    leavingSlots_.clear();
}

const std::vector<Component*>& Scene::ListedInOrder() const {
    // The list is built again only when the structure version has moved. Callers get a reference
    // to the shared vector, so its contents can change at a later call.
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
    // Lists the components below all roots, inactive ones too, each object before its children.
    // Callers share ownership of the list, so their walk goes on undisturbed if all_ is replaced
    // meanwhile.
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
    // Marked first so that it happens once. Without a container the component counts as
    // constructed all the same, and one set later does not reach it.
    c.constructed_ = true;
    if (container_) {
        c.Construct(*container_);
    }
}

void Scene::CallEnable(Component& c) {
    // Set before OnEnable, so a component that disables itself in there gets the matching
    // OnDisable.
    c.enabledCalled_ = true;
    SyncRunFlag(c);
    if (!c.started_ && !c.startQueued_) {
        // 0 means not decided yet: enabled in frame 7, the component may start in frame 8. The
        // value is kept when it is disabled and enabled again before that.
        if (c.startFrame_ == 0) {
            c.startFrame_ = engine_.GetTime().frameCount + 1;
        }
        c.startQueued_ = true;
        // Queued before OnEnable, so anything enabled inside that callback starts after this
        // component.
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void Scene::AwakeAndEnable(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // All conditions are tested after Awake, which may itself have disabled or destroyed the
    // component or switched its object off.
    if (c.enabled_ && !c.enabledCalled_ && !c.IsDestroyed() && c.gameObject_->ActiveInHierarchy()) {
        CallEnable(c);
    }
}

void Scene::Activate(GameObject& root) {
    // The whole tree is constructed before any Awake, so an Awake can use components further down
    // that already have what Construct gave them.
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
        // Tested before each component, because the callbacks of the previous one may have changed
        // it.
        if (!object.ActiveInHierarchy()) {
            return;  // a callback switched the object off again
        }
        Component& c = *object.components_[i];
        if (c.IsDestroyed()) {
            continue;
        }
        // Covers components that were not there when ConstructTree went through. For the others,
        // the flags make both calls do nothing twice.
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
        // The flag decides, not the present activity: exactly the components that had an OnEnable
        // get an OnDisable.
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            SyncRunFlag(c);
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
    // Works on a batch, so components queued by these Starts wait for the next call.
    auto batch = std::move(startQueue_);
    startQueue_.clear();
    std::vector<Handle<Component>> waiting;
    for (auto& h : batch) {
        Component* c = h.Get();
        if (!c || c->started_) {
            continue;
        }
        // Disabled or destroyed before its turn, the component loses its place and would queue
        // again at the next CallEnable.
        if (c->IsDestroyed() || !c->enabledCalled_) {
            c->startQueued_ = false;  // queued again when next enabled
            continue;
        }
        // With a start frame of 8 it waits in frame 7 and starts in frame 8.
        if (c->startFrame_ > frame) {
            waiting.push_back(std::move(h));
            continue;
        }
        c->startQueued_ = false;
        // Set and passed to the run flag before the callback, so Start is not run again if it
        // disables and enables its own component.
        c->started_ = true;
        SyncRunFlag(*c);
        c->Start();
    }
    // Those still waiting keep their place ahead of anything enabled during these Starts.
    waiting.insert(waiting.end(), startQueue_.begin(), startQueue_.end());
    startQueue_ = std::move(waiting);
}

void Scene::RunPass(FrameList Orders::*list, void (Component::*callback)()) {
    // Holds the lists for the pass (see WritableOrders); the last pass over replaced lists
    // frees them.
    struct Hold {
        Scene& scene;
        Orders& orders;
        // Counts the passes over these particular lists. WritableOrders sees the count and copies
        // instead of changing them.
        explicit Hold(Scene& s) : scene(s), orders(*s.order_) { ++orders.passes; }
        ~Hold() {
            // If the lists were replaced meanwhile, nothing else needs them once the last pass
            // over them has ended.
            if (--orders.passes == 0 && &orders != scene.order_.get()) {
                std::erase_if(scene.replacedOrders_,
                              [&](const std::unique_ptr<Orders>& o) { return o.get() == &orders; });
            }
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } hold(*this);
    PassScope scope(passDepth_);
    // A component added during the pass is not in the held lists, so its first call comes with a
    // later pass. The flag must equal kRuns exactly, so any further bit in it also prevents the
    // call.
    for (const FrameEntry& e : hold.orders.*list) {
        // Freeing waits for the end of the frame, so every pointer of the snapshot is alive and
        // keeps its slot. The flag is read again for each entry: a callback may change it.
        if (runFlags_[e.slot] == kRuns) {
            (e.component->*callback)();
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
    // The list is fetched once and held; components added by a callback are not told this time.
    std::shared_ptr<const ComponentList> all = AllOrdered();
    PassScope scope(passDepth_);
    for (Component* c : *all) {
        // Tested just before each call, since an earlier callback may have disabled or destroyed
        // this component.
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
    // Keeps fn from freeing components still to be visited: a flush it asks for is put off, and a
    // component it destroys is skipped by the test below.
    PassScope scope(passDepth_);
    for (Component* c : *all) {
        if (!c->IsDestroyed() && (includeInactive || c->gameObject().ActiveInHierarchy())) {
            fn(*c);
        }
    }
}

}  // namespace bh
