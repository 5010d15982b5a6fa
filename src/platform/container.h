// Dependency injection: interfaces bound to single instances, scene instances, and templates
// (named builders of a hierarchy) instantiated with injection.
//
// Rules: a binding is made once per interface (a second Bind of the same interface replaces the
// first and logs a warning). Instantiate builds the template's hierarchy inactive, runs
// Construct(Container&) of every component in it, then activates it, so every component is
// injected before any Awake of the new hierarchy runs. Resolve of a missing binding is a
// programming error (asserts); TryResolve returns null.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace bh {

class GameObject;
class Scene;
class Transform;

class Container {
  public:
    explicit Container(Scene& scene) : scene_(scene) {}
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Scene& GetScene() const { return scene_; }

    // Binds I to an instance the container owns.
    template <class I, class T>
    void Bind(std::shared_ptr<T> instance) {
        std::shared_ptr<I> asI = instance;
        Store(typeid(I), std::static_pointer_cast<void>(asI), static_cast<void*>(asI.get()));
    }
    // Binds I to an instance owned elsewhere (a scene component, a static); it must outlive
    // the binding.
    template <class I>
    void BindInstance(I& instance) {
        Store(typeid(I), nullptr, static_cast<void*>(&instance));
    }
    // Binds T to the first component of type T found in the scene (inactive ones included).
    // Returns false when there is none.
    template <class T>
    bool BindSceneInstance();

    template <class I>
    I* TryResolve() const {
        auto it = bindings_.find(typeid(I));
        return it == bindings_.end() ? nullptr : static_cast<I*>(it->second.raw);
    }
    template <class I>
    I& Resolve() const {
        I* p = TryResolve<I>();
        if (!p) {
            MissingBinding(typeid(I).name());
        }
        return *p;
    }
    template <class I>
    bool HasBinding() const {
        return bindings_.count(typeid(I)) != 0;
    }

    // A template builds its hierarchy under the parent it is given and returns its root. That
    // parent is an inactive staging holder, so no creation callback runs during the build; the
    // root is then injected, moved under the requested parent (local pose kept) and activated.
    // A root built elsewhere is an error (logged): it may have been awoken before injection.
    using Template = std::function<GameObject&(Container&, Transform* parent)>;
    void RegisterTemplate(std::string name, Template build);
    bool HasTemplate(std::string_view name) const;
    // Null (and a logged error) when the template is unknown. A template built ahead (Prebuild)
    // is taken instead of built again.
    GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
    // Runs a template's builder now, ahead of its first Instantiate, so that the frame showing
    // it does not pay for the build: the hierarchy waits under the scene's inactive staging
    // holder, neither injected nor awoken, and the next Instantiate of that name injects and
    // activates it as a fresh build. Only for templates whose build reads nothing that can
    // change before then. False (and a logged error) when the template is unknown.
    bool Prebuild(std::string_view name);
    // Builds with an ad-hoc builder under the same rules as a registered template.
    GameObject& InstantiateWith(const Template& build, Transform* parent = nullptr);
    // Constructs every not-yet-constructed component of the hierarchy.
    void Inject(GameObject& root);

  private:
    struct Binding {
        std::shared_ptr<void> owned;
        void* raw = nullptr;
    };
    void Store(std::type_index type, std::shared_ptr<void> owned, void* raw);
    [[noreturn]] static void MissingBinding(const char* typeName);

    // Injects a hierarchy built under the staging holder and activates it under `parent`.
    GameObject& Adopt(GameObject& root, Transform* parent);

    Scene& scene_;
    std::map<std::type_index, Binding> bindings_;
    std::map<std::string, Template, std::less<>> templates_;
    // Hierarchies built ahead, by template name (under the staging holder until taken).
    std::map<std::string, GameObject*, std::less<>> prebuilt_;
};

}  // namespace bh

#include "platform/scene.h"

template <class T>
bool bh::Container::BindSceneInstance() {
    T* found = scene_.FindObjectOfType<T>(true);
    if (!found) {
        return false;
    }
    BindInstance<T>(*found);
    return true;
}
