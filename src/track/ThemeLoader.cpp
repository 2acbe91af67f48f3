/*
 * Turns a theme value into a live road generator. KeyOf picks the template key held by the
 * component, and SetTheme instantiates that template and returns the BlockGenerator on its root.
 * The work goes through the static instantiateByKey hook when one is set, otherwise through the
 * built-in path, whose future is ready at once; SetTheme awaits both the same way.
 */
#include "track/ThemeLoader.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/Instantiate.h"
#include "track/BlockGenerator.h"

#include <stdexcept>

namespace Korvane {
namespace {

platform::Future<platform::Outcome<platform::GameObject*>> InstantiateBuiltIn(
    const std::string& key) {
    return platform::Future<platform::Outcome<platform::GameObject*>>::Ready(
        platform::Instantiate(std::string_view(key)));
}

}  // namespace

const std::string* ThemeLoader::KeyOf(ThemeType theme) const {
    switch (theme) {
        case ThemeType::City:
            return &cityThemeBlockGenerator;
        case ThemeType::Forest:
            return &forestThemeBlockGenerator;
        case ThemeType::Snow:
            return &snowThemeBlockGenerator;
        case ThemeType::Desert:
            return &desertThemeBlockGenerator;
    }
    // A value outside the four cases ends here, and SetTheme then completes with a null generator
    // instead of throwing.
    return nullptr;
}

platform::Task<BlockGenerator*> ThemeLoader::SetTheme(ThemeType theme) {
    const std::string* key = KeyOf(theme);
    if (!key) co_return nullptr;
    const std::string wanted = *key;  // the loader may go while the template loads
    auto pending = instantiateByKey ? instantiateByKey(wanted) : InstantiateBuiltIn(wanted);
    platform::Outcome<platform::GameObject*> placed = co_await std::move(pending);
    if (!placed) throw std::runtime_error(wanted + ": " + placed.Error());
    auto* generator = placed.Value()->GetComponent<BlockGenerator>();
    if (!generator) {
        // The template has already been instantiated by now, so it is destroyed before the failure
        // is reported; otherwise an object without a generator would stay in the scene.
        platform::GameObject::Destroy(placed.Value());
        throw std::runtime_error(wanted + ": the template's root has no BlockGenerator");
    }
    co_return generator;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(
    Korvane::ThemeLoader, ThemeLoader,
    f.Field("cityThemeBlockGenerator", &Korvane::ThemeLoader::cityThemeBlockGenerator),
    f.Field("forestThemeBlockGenerator", &Korvane::ThemeLoader::forestThemeBlockGenerator),
    f.Field("snowThemeBlockGenerator", &Korvane::ThemeLoader::snowThemeBlockGenerator),
    f.Field("desertThemeBlockGenerator", &Korvane::ThemeLoader::desertThemeBlockGenerator));
