#pragma once
// An immutable, validated template file: a tree of objects with components whose plain field
// values are already parsed and whose references are already resolved to objects of the tree.
// A scene file is the same with any number of roots and its scene data. Only a valid file
// becomes a Prefab (PrefabLibrary::Load), so instantiating one cannot fail half-way.
//
// The file format (JSON, comments allowed; keys other than these are errors):
//   {"name": "Row", "tag": "Untagged", "layer": "UI" (or 5), "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "Text", "enabled": true, "<field>": value, ...}],
//    "children": [objects...]}
// Only "name" is required. A child may nest another template file:
//   {"prefab": "prefabs/Row.json", "name": ..., "tag": ..., "layer": ..., "active": ...,
//    "position": ..., "rotation": ..., "scale": ...,
//    "overrides": [{"path": "Label", "type": "Text", "<field>": value, ...}]}
// where every key but "prefab" is optional and replaces the nested root's; an override sets
// fields of the first component of that type on the object at "path" (relative to the nested
// root), and a reference in it is a path of the file that writes it. A template's root may
// itself nest a template (a variant). A scene file is {"roots": [objects...], ...scene data}.
// Field values and object paths: see FieldCodec.h and FieldTable.h.
#include "platform/engine/Outcome.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/prefabs/FieldCodec.h"
#include "platform/prefabs/FieldDescriptor.h"
#include "platform/prefabs/PrefabJson.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ComponentType;

class Prefab {
public:
    static constexpr size_t NO_TARGET = SIZE_MAX;

    struct Reference {
        const FieldDescriptor* field = nullptr;
        std::vector<std::optional<std::string>> paths;  ///< as written; nullopt for null
        /// Objects by pre-order index in the instance of the file (its first root is 0);
        /// NO_TARGET for null.
        std::vector<size_t> targets;
    };

    struct ComponentPlan {
        const ComponentType* type = nullptr;
        std::optional<bool> enabled;  ///< unset: left as the component made it
        std::vector<FieldDescriptor::Setter> values;
        std::vector<Reference> references;
    };

    /// Field values a file sets on a component inside a template it nests.
    struct Override {
        size_t object = 0;     ///< pre-order index below the nested root (0: the root)
        size_t component = 0;  ///< index among that object's components
        ComponentPlan values;  ///< references relative to the file holding the override
        std::string path;      ///< as written, relative to the nested root
    };

    struct Node {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
        std::vector<ComponentPlan> components;
        std::vector<Node> children;
        /// Set for a nested template: components and children are its root's, and the
        /// references of those are relative to this object.
        std::shared_ptr<const Prefab> nested;
        std::vector<Override> overrides;
        size_t size = 1;  ///< objects in this subtree, nested templates included

        const std::vector<ComponentPlan>& Components() const {
            return nested ? nested->Root().Components() : components;
        }
        const std::vector<Node>& Children() const {
            return nested ? nested->Root().Children() : children;
        }
    };

    /// Relative to the content root ("prefabs/Row.json").
    const std::string& path() const { return filePath; }
    bool IsScene() const { return scene; }
    /// The root of a template (the first root of a scene).
    const Node& Root() const { return roots.front(); }
    const std::vector<Node>& Roots() const { return roots; }
    size_t ObjectCount() const;

    /// A scene file's keys besides "roots" (sky colour, spawn points, ...), as written.
    const PrefabJson& SceneData() const { return sceneData; }
    /// One scene data value read as a field kind (no template paths).
    template <typename T>
    Outcome<T> SceneValue(std::string_view key) const {
        auto it = sceneData.find(key);
        if (it == sceneData.end())
            return Outcome<T>::Failure(fmt::format("{}: no scene data \"{}\"", filePath, key));
        auto value = FieldCodec<T>::Read(*it, PlainContext());
        if (!value)
            return Outcome<T>::Failure(fmt::format("{}: \"{}\": {}", filePath, key, value.Error()));
        return value;
    }

private:
    friend class PrefabParser;
    static FieldReadContext& PlainContext();

    std::string filePath;
    bool scene = false;
    std::vector<Node> roots;
    PrefabJson sceneData = PrefabJson::object();
};

}  // namespace platform
