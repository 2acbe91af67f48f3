/*
 * Keeps the table that maps method names in scene data to actions on a game object, and turns an
 * event's written calls into callbacks. Bind looks up each method once and stores its action in a
 * closure; the target is looked up only when that closure runs. Find, Add, Names and Bind share
 * the one table, so a method has to be added before the events that name it are bound.
 */
#include "ui/animations/AnimationEventMethods.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"
#include "ui/BaseUI.h"
#include "ui/animations/Animatable.h"

#include <map>

namespace UISystem {

namespace {

using Kind = AnimationEventMethods::ArgumentKind;
using Argument = AnimationEventCall::Argument;

// Runs f on the components of type T that sit on the target itself; a target without one is left
// alone and nothing is reported.
template <typename T, typename F>
void EachOf(platform::GameObject& target, F&& f) {
    for (T* component : target.GetComponents<T>())
        f(*component);
}

// Built on the first call, so Add also works during static initialization, whatever the order of
// the source files. The transparent std::less<> lets Find search by string_view without building a
// string.
std::map<std::string, AnimationEventMethods::Method, std::less<>>& Table() {
    static std::map<std::string, AnimationEventMethods::Method, std::less<>> table = [] {
        std::map<std::string, AnimationEventMethods::Method, std::less<>> t;
        // The declared kind and the type passed to std::get must agree: std::get throws when the
        // variant holds another type. The same goes for the entries below that read their
        // argument.
        t["SetActive"] = {Kind::Bool, [](platform::GameObject& o, const Argument& a) {
                              o.SetActive(std::get<bool>(a));
                          }};
        t["SetInteractable"] = {Kind::Bool, [](platform::GameObject& o, const Argument& a) {
                                    EachOf<platform::Selectable>(
                                        o, [&](auto& s) { s.SetInteractable(std::get<bool>(a)); });
                                }};
        t["SetText"] = {Kind::Text, [](platform::GameObject& o, const Argument& a) {
                            EachOf<platform::Text>(
                                o, [&](auto& text) { text.SetText(std::get<std::string>(a)); });
                        }};
        t["Press"] = {Kind::None, [](platform::GameObject& o, const Argument&) {
                          EachOf<platform::Button>(o, [](auto& button) { button.Press(); });
                      }};
        // An object that is inactive in the hierarchy stays still, because StartAnimate returns
        // early for it.
        t["StartAnimate"] = {Kind::None, [](platform::GameObject& o, const Argument&) {
                                 EachOf<Animatable>(o, [](auto& a) { a.StartAnimate(); });
                             }};
        t["StopAnimate"] = {Kind::None, [](platform::GameObject& o, const Argument&) {
                                EachOf<Animatable>(o, [](auto& a) { a.StopAnimate(); });
                            }};
        t["Show"] = {Kind::None, [](platform::GameObject& o, const Argument&) {
                         EachOf<BaseUI>(o, [](auto& element) { element.Show(); });
                     }};
        t["Hide"] = {Kind::None, [](platform::GameObject& o, const Argument&) {
                         EachOf<BaseUI>(o, [](auto& element) { element.Hide(); });
                     }};
        return t;
    }();
    return table;
}

}  // namespace

// Returns null for an unknown name. The pointer stays valid when other methods are added, since
// map nodes do not move.
const AnimationEventMethods::Method* AnimationEventMethods::Find(std::string_view name) {
    const auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

// An existing name is overwritten in place; callbacks already bound keep their own copy of the old
// action.
void AnimationEventMethods::Add(std::string name, ArgumentKind argument, Action action) {
    Table()[std::move(name)] = {argument, std::move(action)};
}

// The map is ordered, so the names come out sorted.
std::string AnimationEventMethods::Names() {
    std::string names;
    for (const auto& entry : Table()) {
        if (!names.empty()) names += ", ";
        names += entry.first;
    }
    return names;
}

// Appends to the callbacks already there, so binding the same events twice would make each call
// run twice.
void AnimationEventMethods::Bind(std::vector<AnimationEvent>& events, platform::GameObject& owner) {
    for (AnimationEvent& event : events) {
        for (const AnimationEventCall& call : event.calls) {
            const Method* method = Find(call.method);
            if (!method) {
                platform::Log::Error("{}: animation event calls unknown method \"{}\"", owner.name,
                                     call.method);
                // Only this call is dropped; the event's other calls are still bound.
                continue;
            }
            // The owner holds the event, so it outlives every firing; the target may not.
            event.Event.push_back([&owner, call, action = method->action] {
                // The path is resolved again at each firing, from the closure's own copy of the
                // call, so objects created or replaced after binding are found.
                platform::Transform* target = owner.transform().Find(call.target);
                if (!target) {
                    platform::Log::Error("{}: animation event target \"{}\" not found", owner.name,
                                         call.target);
                    return;
                }
                action(target->gameObject(), call.argument);
            });
        }
    }
}

// Only looks and changes nothing. The result holds one path per unresolved call, so a path used by
// two calls appears twice.
std::vector<std::string> AnimationEventMethods::Unresolved(
    const std::vector<AnimationEvent>& events, const platform::GameObject& owner) {
    std::vector<std::string> missing;
    for (const AnimationEvent& event : events)
        for (const AnimationEventCall& call : event.calls)
            if (!owner.transform().Find(call.target)) missing.push_back(call.target);
    return missing;
}

}  // namespace UISystem
