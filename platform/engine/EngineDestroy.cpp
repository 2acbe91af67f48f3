// The destroy half of the engine: a destroyed object stops updating and loses its tasks at
// once, and is torn down at the end of the frame (OnDisable, OnDestroy, freed), so pointers
// stay valid within a frame.
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <algorithm>

namespace platform {
namespace {

void MarkTree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (size_t i = 0; i < object.transform().childCount(); ++i)
        MarkTree(object.transform().GetChild(i)->gameObject(), out);
}

}  // namespace

void Engine::QueueDestroy(GameObject& object) {
    if (object.destroyPending) return;
    std::vector<GameObject*> tree;
    MarkTree(object, tree);
    for (GameObject* o : tree) {
        o->destroyPending = true;
        for (const auto& c : o->comps)
            tasks.StopOwnedBy(c.get());
    }
    destroyQueue.push_back(&object);
}

void Engine::QueueDestroy(Component& c) {
    // A component of an object being destroyed goes with its object.
    if (c.destroyPending || c.owner->destroyPending) return;
    c.destroyPending = true;
    tasks.StopOwnedBy(&c);
    componentDestroyQueue.push_back(&c);
}

void Engine::DestroyNow(GameObject& object) {
    std::vector<GameObject*> tree;
    MarkTree(object, tree);
    for (GameObject* o : tree)
        o->destroyPending = true;
    RefreshLiveTree(object);
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->comps.size(); ++i) {
            Component* c = o->comps[i].get();
            RefreshLive(*c);
            std::erase(pendingCreate, c);
            if (c->created && !c->destroyed) c->OnDestroy();
            c->destroyed = true;
        }
    }
    std::unique_ptr<GameObject> owned = object.Detach();
    owned.reset();
}

void Engine::ProcessDestroyed() {
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue);
        for (Component* c : comps) {
            if (!GameObject::Exists(c->owner)) continue;
            GameObject& owner = *c->owner;
            auto it = std::find_if(owner.comps.begin(), owner.comps.end(),
                                   [c](const auto& p) { return p.get() == c; });
            if (it == owner.comps.end() || owner.destroyPending) continue;
            RefreshLive(*c);
            std::erase(pendingCreate, c);
            if (c->created && !c->destroyed) c->OnDestroy();
            c->destroyed = true;
            // Find again: OnDestroy may have added components.
            it = std::find_if(owner.comps.begin(), owner.comps.end(),
                              [c](const auto& p) { return p.get() == c; });
            owner.comps.erase(it);
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue);
        for (GameObject* o : objects)
            if (GameObject::Exists(o) && o->destroyPending) DestroyNow(*o);
    }
}

}  // namespace platform
