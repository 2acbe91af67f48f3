#pragma once
// A registered component type: its name in template files, how to make one, and its fields.
#include "platform/prefabs/FieldDescriptor.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;

class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldDescriptor> fields;
    std::string sourceFile;  ///< where it was registered, to check the per-library lists

    const FieldDescriptor* FindField(std::string_view fieldName) const {
        for (const FieldDescriptor& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }

    /// Whether this type is, or derives from, R; works without an instance, which load-time
    /// checks of references need.
    template <typename R>
    bool IsA() const {
        const std::type_index target = typeid(R);
        if (auto known = isA.find(target); known != isA.end()) return known->second;
        bool is = false;
        try {
            throwPointer();
        } catch (R*) {
            is = true;
        } catch (...) {
        }
        isA.emplace(target, is);
        return is;
    }

    void (*throwPointer)() = nullptr;  ///< throws a null pointer of the type (for IsA)

private:
    mutable std::unordered_map<std::type_index, bool> isA;  ///< loads run on the main thread
};

}  // namespace platform
