#pragma once
// One entry of a component type's field table with its C++ type erased. A plain field turns
// its JSON value into a setter once, at load time, so instantiation only assigns; a reference
// field names objects by path, checked against the template tree at load time and bound after
// every object of an instance exists.
#include "platform/engine/Outcome.h"
#include "platform/prefabs/PrefabJson.h"

#include <functional>
#include <span>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace platform {

class Component;
class ComponentType;
class FieldReadContext;
class GameObject;

enum class ReferenceKind { Object, Transform, Component };

class FieldDescriptor {
public:
    using Setter = std::function<void(Component&)>;
    using Reader = std::function<Outcome<Setter>(const PrefabJson&, FieldReadContext&)>;
    /// Assigns the targets (null entries for null paths); one target unless `list`.
    using Binder = std::function<void(Component&, std::span<GameObject* const>)>;

    std::string name;
    bool required = false;

    Reader read;  ///< plain fields only

    bool reference = false;
    bool list = false;  ///< a vector of references
    ReferenceKind targetKind = ReferenceKind::Object;
    std::type_index targetType = typeid(void);
    /// Whether a component of this registered type can be the target (component kind only).
    bool (*accepts)(const ComponentType&) = nullptr;
    Binder bind;
};

}  // namespace platform
