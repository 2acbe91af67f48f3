/*
 * Builds live objects from a loaded template tree. A Builder walks the nodes in pre-order,
 * creating objects, adding components and running the stored setters, while references go into a
 * pending list that BindReferences works off once all objects exist. Reference targets and
 * overrides are offsets into `created`, so the creation order must match the pre-order numbering
 * made at load time. The path and PrefabRef overloads obtain a Prefab, hand it to the first
 * overload and turn its null into a Failure.
 */
#include "platform/prefabs/Instantiate.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentType.h"
#include "platform/prefabs/PrefabLibrary.h"

namespace platform {
namespace {

// One instantiation: `created` lists the new objects in pre-order, which is how references
// were resolved at load time, so binding is an index lookup.
class Builder {
public:
    explicit Builder(Engine& e, size_t objects) : engine(e) { created.reserve(objects); }

    GameObject* Create(const Prefab::Node& node, Transform* parent, Scene* scene, size_t frame) {
        // `scene` is dereferenced only when there is no parent, which is why children can pass
        // null for it.
        GameObject* object = parent ? GameObject::Create(node.name, parent)
                                    : GameObject::Create(engine, *scene, node.name);
        // Taken before the push_back, so it is this object's own index and the start of its
        // subtree in `created`.
        const size_t self = created.size();
        created.push_back(object);
        object->tag = node.tag;
        object->layer = node.layer;
        Transform& t = object->transform();
        t.localPosition = node.position;
        t.localRotation = node.rotation;
        t.localScale = node.scale;
        if (!node.active) object->SetActive(false);
        // The components and children of a nested template resolve against its root: here.
        const size_t own = node.nested ? self : frame;
        for (const Prefab::ComponentPlan& plan : node.Components())
            AddComponent(*object, plan, own);
        for (const Prefab::Node& child : node.Children())
            Create(child, &t, nullptr, own);
        // Must follow the children, since an override may target any object below this one and
        // looks it up in `created`. It gets `frame` and not `own`, because its reference paths
        // belong to the file that holds this node.
        ApplyOverrides(node, self, frame);
        return object;
    }

    void BindReferences() {
        std::vector<GameObject*> targets;
        // Order matters: a component's own references are queued before those of overrides, so
        // where both set one field, the override binds last and stands.
        for (const Pending& p : pending) {
            targets.clear();
            // For a nested root at index 3, target 2 means created[5].
            for (size_t index : p.reference->targets)
                targets.push_back(index == Prefab::NO_TARGET ? nullptr : created[p.frame + index]);
            p.reference->field->bind(*p.component, targets);
        }
    }

private:
    // Points at the new component and into the Prefab, so both must stay alive until
    // BindReferences has run.
    struct Pending {
        Component* component;
        const Prefab::Reference* reference;
        size_t frame;  ///< index in `created` of the root the paths start from
    };

    void AddComponent(GameObject& object, const Prefab::ComponentPlan& plan, size_t frame) {
        Component* component = object.AddComponent(plan.type->create());
        Apply(*component, plan, frame);
    }

    // A template nesting a template (a variant) may override too: innermost first, so the
    // outermost file has the last word.
    void ApplyOverrides(const Prefab::Node& node, size_t self, size_t frame) {
        // The inner overrides were written in the nested file, whose root is this object, so
        // `self` is their frame too.
        if (node.nested) ApplyOverrides(node.nested->Root(), self, self);
        for (const Prefab::Override& o : node.overrides) {
            GameObject* target = created[self + o.object];
            Apply(*target->components()[o.component], o.values, frame);
        }
    }

    void Apply(Component& component, const Prefab::ComponentPlan& plan, size_t frame) {
        for (const FieldDescriptor::Setter& set : plan.values)
            set(component);
        // Unset in an override, it keeps what the component's plan or an inner override chose.
        if (plan.enabled) component.SetEnabled(*plan.enabled);
        for (const Prefab::Reference& reference : plan.references)
            pending.push_back({&component, &reference, frame});
    }

    Engine& engine;
    std::vector<GameObject*> created;
    std::vector<Pending> pending;
};

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    KV_PROFILE_SCOPE("Prefab::Instantiate");
    if (prefab.IsScene()) {
        Log::Error("{} is a scene file; it has no single root to instantiate", prefab.path());
        return nullptr;
    }
    // With a parent the engine comes from the parent's object, so Engine::Current() is not
    // consulted and may be null.
    Engine* engine = parent ? &parent->gameObject().engine() : Engine::Current();
    if (!engine) {
        Log::Error("cannot instantiate {}: no engine", prefab.path());
        return nullptr;
    }
    // Has to last until BindReferences is done: OnCreate runs when the scope ends and may use
    // reference fields.
    Engine::ConstructionScope scope(*engine);
    Builder builder(*engine, prefab.ObjectCount());
    GameObject* root =
        builder.Create(prefab.Root(), parent, parent ? nullptr : &engine->scenes.ActiveScene(), 0);
    builder.BindReferences();
    return root;
}

Outcome<GameObject*> Instantiate(std::string_view path, Transform* parent) {
    auto prefab = PrefabLibrary::Default().Load(path);
    if (!prefab) return Outcome<GameObject*>::Failure(prefab.Error());
    GameObject* root = Instantiate(*prefab.Value(), parent);
    if (!root)
        return Outcome<GameObject*>::Failure(std::string(path) +
                                             ": not instantiated (a scene file, or no engine)");
    return Outcome<GameObject*>::Success(root);
}

Outcome<GameObject*> Instantiate(const PrefabRef& ref, Transform* parent) {
    if (ref.empty()) return Outcome<GameObject*>::Failure("no template named");
    auto prefab = ref.Get();
    if (!prefab)
        return Outcome<GameObject*>::Failure(ref.path() +
                                             ": the library that loaded it was cleared");
    GameObject* root = Instantiate(*prefab, parent);
    if (!root) return Outcome<GameObject*>::Failure(ref.path() + ": not instantiated");
    return Outcome<GameObject*>::Success(root);
}

std::vector<GameObject*> InstantiateRoots(const Prefab& prefab, Engine& engine, Scene& scene) {
    KV_PROFILE_SCOPE("Prefab::InstantiateRoots");
    Engine::ConstructionScope scope(engine);
    // One Builder with frame 0 serves all roots, since targets count from the file's first root:
    // after a first root of 3 objects, the second has index 3. Binding waits until the loop is
    // over, so a reference may reach into a later root.
    Builder builder(engine, prefab.ObjectCount());
    std::vector<GameObject*> roots;
    roots.reserve(prefab.Roots().size());
    for (const Prefab::Node& root : prefab.Roots())
        roots.push_back(builder.Create(root, nullptr, &scene, 0));
    builder.BindReferences();
    return roots;
}

}  // namespace platform
