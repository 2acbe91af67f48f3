/*
 * Builds and searches the object tree and hands ownership around inside it. Each object is held by
 * one unique_ptr, in its parent's children or its scene's roots; the raw pointers that Create and
 * the finders return own nothing. Detach and AttachTo move that unique_ptr and keep the back links
 * in step with it. Destroy only queues work with the engine, so an object stays in the tree,
 * marked or not, until it is freed. A process-wide set of live addresses, kept by constructor and
 * destructor, backs Exists.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Assert.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <unordered_set>

namespace platform {
namespace {

std::unordered_set<const GameObject*>& Registry() {
    static std::unordered_set<const GameObject*> objects;
    return objects;
}

template <typename Visit>
GameObject* SearchTree(GameObject& object, const Visit& matches) {
    // An inactive or dying object hides its whole subtree, so the search stops here without
    // looking at its children.
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return nullptr;
    if (matches(object)) return &object;
    for (size_t i = 0; i < object.transform().childCount(); ++i)
        if (GameObject* found = SearchTree(object.transform().GetChild(i)->gameObject(), matches))
            return found;
    return nullptr;
}

// A matcher that returns false for each object turns this into a walk over the active objects of
// both scenes, active scene first.
template <typename Visit>
GameObject* SearchAll(const Visit& matches) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (Scene* scene : {&engine->scenes.ActiveScene(), &engine->scenes.PersistentScene()})
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject* found = SearchTree(*root, matches)) return found;
    return nullptr;
}

}  // namespace

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), eng(&engine), xform(*this) {
    Registry().insert(this);
}

GameObject::~GameObject() {
    // Children first, then components, so a component never outlives its object's subtree.
    children.clear();
    comps.clear();
    // Erased last, so Exists still answers true for this object while its children and components
    // are being torn down.
    Registry().erase(this);
}

bool GameObject::Exists(const GameObject* object) {
    // Compares the address alone and never reads through it, which is why a pointer to a freed
    // object may be passed.
    return object && Registry().contains(object);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (parent) {
        GameObject& p = parent->gameObject();
        auto owned = std::unique_ptr<GameObject>(new GameObject(*p.eng, std::move(name)));
        // Taken before the move, since owned is empty once AttachTo has received it.
        GameObject* raw = owned.get();
        raw->AttachTo(&p, nullptr, std::move(owned), p.children.size());
        return raw;
    }
    Engine* engine = Engine::Current();
    KV_ASSERT(engine, "GameObject::Create needs an engine");
    return Create(*engine, engine->scenes.ActiveScene(), std::move(name));
}

GameObject* GameObject::Create(Engine& engine, Scene& scene, std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(engine, std::move(name)));
    GameObject* raw = owned.get();
    raw->AttachTo(nullptr, &scene, std::move(owned), scene.roots.size());
    return raw;
}

void GameObject::Destroy(GameObject* object) {
    // Also covers an object that was already freed, not just null.
    if (!Exists(object)) return;
    object->eng->QueueDestroy(*object);
}

// Unlike the object overload, this reads through the pointer, so the component must still be alive
// and attached to an object.
void GameObject::Destroy(Component* component) {
    if (!component) return;
    component->owner->eng->QueueDestroy(*component);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        Engine* engine = Engine::Current();
        if (!engine) return nullptr;
        for (Scene* scene : {&engine->scenes.ActiveScene(), &engine->scenes.PersistentScene()}) {
            GameObject* found = scene->Find(nameOrPath);
            // Scene::Find ignores the active flag, so inactive and dying hits are filtered here
            // before the persistent scene is tried.
            if (found && found->ActiveInHierarchy() && !found->IsDestroyed()) return found;
        }
        return nullptr;
    }
    return SearchAll([&](const GameObject& o) { return o.name == nameOrPath; });
}

GameObject* GameObject::FindWithTag(std::string_view wanted) {
    return SearchAll([&](const GameObject& o) { return o.tag == wanted; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view wanted) {
    std::vector<GameObject*> out;
    SearchAll([&](GameObject& o) {
        if (o.tag == wanted) out.push_back(&o);
        return false;
    });
    return out;
}

Scene& GameObject::scene() const {
    const GameObject* top = this;
    // Only roots carry rootScene, so the answer comes from climbing to the top of the tree.
    while (top->parentObject)
        top = top->parentObject;
    KV_ASSERT(top->rootScene, "an object outside any scene");
    return *top->rootScene;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (!o->activeFlag) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    // An unchanged flag must not make the engine refresh the tree again.
    if (activeFlag == value) return;
    activeFlag = value;
    eng->RefreshLiveTree(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    KV_ASSERT(component && !component->owner, "a component belongs to one object");
    Component* raw = component.get();
    raw->owner = this;
    comps.push_back(std::move(component));
    // A component added to a dying object shares its fate: it is marked at once and the engine is
    // not told of it here.
    if (destroyPending) {
        raw->destroyPending = true;
        return raw;
    }
    eng->OnComponentAdded(*raw);
    return raw;
}

// Lives here because the header only forward-declares Component, and its templates could not read
// the flag themselves.
bool GameObject::IsGone(const Component& c) {
    return c.destroyPending;
}

// The caller must keep the result: dropping it frees the object with its subtree. Until AttachTo
// runs, the object has neither parent nor scene, and scene() would assert.
std::unique_ptr<GameObject> GameObject::Detach() {
    std::vector<std::unique_ptr<GameObject>>& siblings =
        parentObject ? parentObject->children : rootScene->roots;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& p) { return p.get() == this; });
    KV_ASSERT(it != siblings.end(), "object missing from its parent");
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parentObject = nullptr;
    rootScene = nullptr;
    return self;
}

void GameObject::AttachTo(GameObject* newParent, Scene* scene, std::unique_ptr<GameObject> self,
                          size_t index) {
    std::vector<std::unique_ptr<GameObject>>& siblings =
        newParent ? newParent->children : scene->roots;
    // Clamps to an append: with 3 siblings, index 7 becomes 3.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    parentObject = newParent;
    // Exactly one of the two links is set, so scene must be non-null when newParent is null.
    rootScene = newParent ? nullptr : scene;
}

}  // namespace platform
