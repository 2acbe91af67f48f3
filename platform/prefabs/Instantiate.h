#pragma once
// Making objects from templates, in two passes inside one Engine::ConstructionScope: the
// first creates every object and component and sets the plain fields, the second binds the
// references; when the scope ends, every OnCreate runs, then OnEnable. A template is valid
// before it is instantiated (PrefabLibrary::Load), so nothing is ever half-built.
#include "platform/engine/Outcome.h"
#include "platform/prefabs/Prefab.h"
#include "platform/prefabs/PrefabRef.h"

#include <string_view>
#include <vector>

namespace platform {

class Engine;
class GameObject;
class Scene;
class Transform;

/// Under `parent`, or at the root of the current engine's active scene when null. Returns
/// the new root; null (logged) for a scene file or when there is no engine.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
/// Loads the file through the default library first; the error names file, object and field.
Outcome<GameObject*> Instantiate(std::string_view path, Transform* parent = nullptr);
Outcome<GameObject*> Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
/// Every root of a template or scene file at the root of `scene`.
std::vector<GameObject*> InstantiateRoots(const Prefab& prefab, Engine& engine, Scene& scene);

}  // namespace platform
