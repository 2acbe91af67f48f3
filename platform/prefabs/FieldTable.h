#pragma once
// The builder a component type's registration fills: one Field per member that templates may
// set. A member may be declared in a base class of T, so a base can share its fields:
//     template <typename T> static void Fields(platform::FieldTable<T>& f) { f.Field(...); }
// and each derived registration calls Base::Fields(f).
//
// Reference members (`R*` or `std::vector<R*>` where R is GameObject, Transform or a
// Component type) take object paths relative to the template's root object: "Content/Title"
// is the root's child "Content" and its child "Title"; "" or "." is the root itself; null is
// no object. In a scene file, a path starts with a root object's name ("Canvas/Title").
// For a Component type, the target object must have a component of that type (or derived).
#include "platform/engine/Assert.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentType.h"
#include "platform/prefabs/FieldCodec.h"
#include "platform/prefabs/FieldDescriptor.h"

#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace detail {

template <typename R>
concept ReferenceTarget = std::is_same_v<R, GameObject> || std::is_same_v<R, Transform> ||
    std::is_base_of_v<Component, R>;

template <typename M>
struct ReferenceMember : std::false_type {};
template <typename R>
requires ReferenceTarget<std::remove_const_t<R>>
struct ReferenceMember<R*> : std::true_type {
    using Target = std::remove_const_t<R>;
};

template <typename M>
struct ReferenceListMember : std::false_type {};
template <typename R>
requires ReferenceTarget<std::remove_const_t<R>>
struct ReferenceListMember<std::vector<R*>> : std::true_type {
    using Target = std::remove_const_t<R>;
};

template <typename R>
R* ResolveTarget(GameObject* object) {
    if (!object) return nullptr;
    if constexpr (std::is_same_v<R, GameObject>) {
        return object;
    } else if constexpr (std::is_same_v<R, Transform>) {
        return &object->transform();
    } else {
        return object->GetComponent<R>();
    }
}

template <typename R>
void DescribeTarget(FieldDescriptor& field) {
    field.reference = true;
    field.targetType = typeid(R);
    if constexpr (std::is_same_v<R, GameObject>) {
        field.targetKind = ReferenceKind::Object;
    } else if constexpr (std::is_same_v<R, Transform>) {
        field.targetKind = ReferenceKind::Transform;
    } else {
        field.targetKind = ReferenceKind::Component;
        field.accepts = [](const ComponentType& type) { return type.IsA<R>(); };
    }
}

}  // namespace detail

template <typename T>
class FieldTable {
public:
    template <typename C, typename M>
    requires std::is_base_of_v<C, T> FieldTable& Field(std::string_view name, M C::*member) {
        static_assert(!std::is_function_v<M>, "a field is a data member");
        FieldDescriptor field;
        field.name = std::string(name);
        if constexpr (detail::ReferenceMember<M>::value) {
            using R = typename detail::ReferenceMember<M>::Target;
            detail::DescribeTarget<R>(field);
            field.bind = [member](Component& c, std::span<GameObject* const> targets) {
                static_cast<T&>(c).*member = detail::ResolveTarget<R>(targets.front());
            };
        } else if constexpr (detail::ReferenceListMember<M>::value) {
            using R = typename detail::ReferenceListMember<M>::Target;
            detail::DescribeTarget<R>(field);
            field.list = true;
            field.bind = [member](Component& c, std::span<GameObject* const> targets) {
                M& out = static_cast<T&>(c).*member;
                out.clear();
                out.reserve(targets.size());
                for (GameObject* target : targets)
                    out.push_back(detail::ResolveTarget<R>(target));
            };
        } else {
            static_assert(PrefabReadable<M>, "no template field kind reads this member type");
            field.read = [member](const PrefabJson& value,
                                  FieldReadContext& context) -> Outcome<FieldDescriptor::Setter> {
                Outcome<M> parsed = FieldCodec<M>::Read(value, context);
                if (!parsed) return Outcome<FieldDescriptor::Setter>::Failure(parsed.Error());
                return Outcome<FieldDescriptor::Setter>::Success(
                    [member, v = std::move(parsed).Value()](Component& c) {
                        static_cast<T&>(c).*member = v;
                    });
            };
        }
        fields.push_back(std::move(field));
        return *this;
    }

    /// The last field must be given (and a reference must not be null).
    FieldTable& Required() {
        KV_ASSERT(!fields.empty(), "Required() follows a Field()");
        fields.back().required = true;
        return *this;
    }

    std::vector<FieldDescriptor> Take() { return std::move(fields); }

private:
    std::vector<FieldDescriptor> fields;
};

}  // namespace platform
