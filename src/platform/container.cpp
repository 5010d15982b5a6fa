/*
 * Every new hierarchy takes one road: a builder runs under the scene's inactive staging holder,
 * then Adopt injects it, moves it to its parent and activates it. Instantiate enters with a
 * hierarchy that Prebuild left waiting or, failing that, through InstantiateWith. Construct
 * receives this container and may resolve from it, so bindings must be in place before the
 * hierarchy that needs them is adopted.
 */
#include "platform/container.h"

#include "platform/children_snapshot.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace bh {

void Container::Store(std::type_index type, std::shared_ptr<void> owned, void* raw) {
    auto [it, inserted] = bindings_.try_emplace(type);
    if (!inserted) {
        Log::Warning("Container: binding of {} replaced", type.name());
    }
    // Overwriting drops the container's share of the old instance, so a reference resolved earlier
    // dangles if that share was the last.
    it->second = Binding{std::move(owned), raw};
}

void Container::MissingBinding(const char* typeName) {
    std::string msg = fmt::format("Container: nothing is bound to {}", typeName);
    AssertFailed("binding exists", __FILE__, __LINE__, msg.c_str());
}

void Container::RegisterTemplate(std::string name, Template build) {
    auto [it, inserted] = templates_.try_emplace(std::move(name));
    if (!inserted) {
        Log::Warning("Container: template '{}' replaced", it->first);
    }
    it->second = std::move(build);
}

bool Container::HasTemplate(std::string_view name) const {
    return templates_.find(name) != templates_.end();
}

GameObject* Container::Instantiate(std::string_view name, Transform* parent) {
    if (auto ahead = prebuilt_.find(name); ahead != prebuilt_.end()) {
        GameObject& root = *ahead->second;
        // Taken out before Adopt, because Construct or an activation callback may instantiate the
        // same name and must not get this root a second time.
        prebuilt_.erase(ahead);
        return &Adopt(root, parent);
    }
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Error("Container: no template named '{}'", name);
        return nullptr;
    }
    Template build = it->second;  // the builder may register templates while it runs
    return &InstantiateWith(build, parent);
}

bool Container::Prebuild(std::string_view name) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Error("Container: no template named '{}' to build ahead", name);
        return false;
    }
    // A hierarchy already waiting is kept, so two calls in a row still leave one: the first
    // Instantiate takes it and the second builds afresh.
    if (prebuilt_.count(name)) {
        return true;
    }
    Template build = it->second;
    Transform& staging = scene_.StagingRoot();
    GameObject& root = build(*this, &staging);
    if (root.transform().Parent() != &staging) {
        Log::Error("Container: template root '{}' was not built under the given parent",
                   root.Name());
        return false;
    }
    prebuilt_.emplace(std::string(name), &root);
    return true;
}

GameObject& Container::InstantiateWith(const Template& build, Transform* parent) {
    Transform& staging = scene_.StagingRoot();
    GameObject& root = build(*this, &staging);
    if (root.transform().Parent() != &staging) {
        Log::Error(
            "Container: template root '{}' was not built under the given parent; it may "
            "have been awoken before injection",
            root.Name());
    }
    return Adopt(root, parent);
}

GameObject& Container::Adopt(GameObject& root, Transform* parent) {
    // Still inactive in the hierarchy: inject everything, including inactive children.
    Inject(root);
    // The root ends active; its children keep the active flags the template gave them.
    root.activeSelf_ = false;
    // With its own flag off, the root stays inactive through the move even under an active parent,
    // so it wakes in SetActive with its final parent set.
    root.transform().SetParent(parent, false);
    root.SetActive(true);
    return root;
}

void Container::Inject(GameObject& root) {
    // The size is read again on each pass, so a component that Construct appends to this object is
    // injected too.
    for (size_t i = 0; i < root.Components().size(); ++i) {
        Component& c = *root.Components()[i];
        if (!c.constructed_) {
            // Set before the call, so that an Inject of the same hierarchy from within Construct
            // does not construct this component twice.
            c.constructed_ = true;
            c.Construct(*this);
        }
    }
    for (Transform* child : detail::ChildrenSnapshot(root.transform().Children())) {
        Inject(child->gameObject());
    }
}

}  // namespace bh
