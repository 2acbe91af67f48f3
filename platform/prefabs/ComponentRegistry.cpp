/*
 * Keeps the component types that registrars add during static initialisation and finds them by
 * name or by C++ type. byName owns the descriptors and byType points into them; no method removes
 * an entry, so pointers handed out stay valid as long as the registry. A separate map records the
 * names listed for linking, and UnlistedUnder compares the two.
 */
#include "platform/prefabs/ComponentRegistry.h"

#include "platform/engine/Assert.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

ComponentRegistry& ComponentRegistry::Get() {
    // Built on first use, so registrars in other source files can call in whatever order their
    // statics are initialised.
    static ComponentRegistry registry;
    static const bool hooked = [] {
        // Component::TypeName() answers with the registered name unless a type overrides it.
        Component::typeNameHook = [](const Component& c) {
            const ComponentType* type = registry.Find(std::type_index(typeid(c)));
            return type ? type->name : std::string();
        };
        return true;
    }();
    (void)hooked;
    return registry;
}

void ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
    // Runs during static initialisation: no logging machinery yet, so plain stderr.
    for (size_t i = 0; i < type->fields.size(); ++i) {
        // Each field is compared with those before it: in mass, drag, mass the third matches the
        // first. A reserved key is reported as such even if it is also repeated.
        const std::string& field = type->fields[i].name;
        const bool reserved = field == "type" || field == "enabled" || field == "path";
        bool repeated = false;
        for (size_t j = 0; j < i; ++j)
            repeated = repeated || type->fields[j].name == field;
        if (reserved || repeated) {
            std::fprintf(stderr, "component %s: field \"%s\" is %s\n", type->name.c_str(),
                         field.c_str(), reserved ? "a reserved key" : "declared twice");
            KV_ASSERT(false, "bad component field table");
        }
    }
    if (auto it = byName.find(type->name); it != byName.end()) {
        // The same type under the same name again is harmless: the first descriptor stays and the
        // new one is freed.
        if (it->second->type == type->type) return;
        std::fprintf(stderr, "component name \"%s\" registered by two types\n", type->name.c_str());
        KV_ASSERT(false, "component name registered twice");
        return;
    }
    // This must come before the move below empties the pointer. The descriptor itself does not
    // move, so the address stays good.
    byType.emplace(type->type, type.get());
    byName.emplace(type->name, std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

std::string ComponentRegistry::NameOf(const Component& component) const {
    if (std::string own = component.TypeName(); !own.empty()) return own;
    // Reached when TypeName() gives an empty string.
    const ComponentType* type = Find(std::type_index(typeid(component)));
    return type ? type->name : std::string();
}

std::string ComponentRegistry::DisplayName(std::type_index type) const {
    if (const ComponentType* registered = Find(type)) return registered->name;
    int status = 0;
    // The demangler allocates the text with malloc, so it is copied into a string and then
    // released with free, which accepts null after a failure.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return out;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> out;
    // The map is ordered, so the result is sorted by name.
    for (const auto& [name, type] : byName)
        out.push_back(type.get());
    return out;
}

void ComponentRegistry::MarkListed(std::string_view name, void (*anchor)()) {
    listed.emplace(std::string(name), anchor);
}

std::vector<std::string> ComponentRegistry::UnlistedUnder(std::string_view folderPrefix) const {
    std::vector<std::string> out;
    // The prefix is compared as plain text: "src/ui" also matches "src/ui_old/a.cpp", while
    // "src/ui/" does not.
    for (const auto& [name, type] : byName)
        if (std::string_view(type->sourceFile).starts_with(folderPrefix) && !listed.contains(name))
            out.push_back(name);
    return out;
}

}  // namespace platform
