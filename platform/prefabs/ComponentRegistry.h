#pragma once
// Component types by the name template files use, each with its field table.
//
// A type registers at namespace scope in exactly one .cpp (its own):
//     KV_REGISTER_COMPONENT(MatchMakingScreen, f.Field("waitTime", &MatchMakingScreen::waitTime));
// Fields are separated by commas or chained (f.Field(...).Required().Field(...)); a type
// without fields is KV_REGISTER_COMPONENT(Type). KV_REGISTER_COMPONENT_AS(Type, Name, ...)
// registers under another name when two types share one. Names are identifiers and unique in
// the program (a duplicate does not link).
//
// Registration runs at static initialisation, but a linker drops an object file of a static
// library that nothing references, with its registration. So every library lists its types
// once, one line each, in the .cpp of its registration function, which the program calls at
// start (RegisterPlatformComponents(), the game's own):
//     KV_LINK_COMPONENT(MatchMakingScreen);
// Each line references the type's object file, so the linker keeps it. A type registered in
// a library folder but missing from its list is reported by UnlistedUnder(), which a test checks.
#include "platform/prefabs/ComponentType.h"
#include "platform/prefabs/FieldTable.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <typename T>
    void Add(std::string_view name, const char* sourceFile, void (*describe)(FieldTable<T>&)) {
        static_assert(std::is_base_of_v<Component, T>, "a registered type is a Component");
        static_assert(std::is_default_constructible_v<T>, "templates make components by T()");
        auto type = std::make_unique<ComponentType>();
        type->name = std::string(name);
        type->type = typeid(T);
        type->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        type->throwPointer = [] { throw static_cast<T*>(nullptr); };
        type->sourceFile = sourceFile;
        FieldTable<T> table;
        describe(table);
        type->fields = table.Take();
        Insert(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    /// The registered name of the component's type; its TypeName() override first.
    std::string NameOf(const Component& component) const;
    /// For messages: the registered name of a type, else its C++ name.
    std::string DisplayName(std::type_index type) const;
    std::vector<const ComponentType*> All() const;

    /// Called by KV_LINK_COMPONENT lines.
    void MarkListed(std::string_view name, void (*anchor)());
    /// Registered types whose registration lies under `folderPrefix` (a path as __FILE__
    /// gives it) but which no KV_LINK_COMPONENT line lists.
    std::vector<std::string> UnlistedUnder(std::string_view folderPrefix) const;

private:
    void Insert(std::unique_ptr<ComponentType> type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
    std::map<std::string, void (*)(), std::less<>> listed;
};

template <typename T>
class ComponentRegistrar {
public:
    ComponentRegistrar(const char* name, const char* sourceFile, void (*describe)(FieldTable<T>&)) {
        ComponentRegistry::Get().Add<T>(name, sourceFile, describe);
    }
};

class ComponentLink {
public:
    ComponentLink(const char* name, void (*anchor)()) {
        ComponentRegistry::Get().MarkListed(name, anchor);
    }
};

}  // namespace platform

#define KV_REGISTER_COMPONENT(Type, ...) KV_REGISTER_COMPONENT_AS(Type, Type, __VA_ARGS__)

#define KV_REGISTER_COMPONENT_AS(Type, Name, ...)                                  \
    extern "C" void kv_component_anchor_##Name() {}                                \
    static const ::platform::ComponentRegistrar<Type> kvComponentRegistrar_##Name( \
        #Name, __FILE__, [](::platform::FieldTable<Type>& f) {                     \
            (void)f;                                                               \
            __VA_ARGS__;                                                           \
        })

#define KV_LINK_COMPONENT(Name)                                          \
    extern "C" void kv_component_anchor_##Name();                        \
    static const ::platform::ComponentLink kvComponentLink_##Name(#Name, \
                                                                  &kv_component_anchor_##Name)
