/*
 * Lists a scene's roots and resolves slash-separated paths, leaving the levels below the root to
 * Transform::Find.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace platform {

Scene::Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}

// Defined here because destroying the roots needs the complete GameObject type.
Scene::~Scene() = default;

// Returns a copy, so callers can destroy or move roots while looping over it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& r : roots)
        out.push_back(r.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->name != first || r->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        // If the rest of the path fails here, a later root with the same name still gets its turn.
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace platform
