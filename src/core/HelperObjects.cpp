// The object operations of Helper: destroy, show and hide without tripping over a missing object.
#include "core/Helper.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Korvane {
namespace {

// Null or already freed; an object whose destruction is pending still counts as present.
bool Missing(const platform::GameObject* object) {
    return object == nullptr || !platform::GameObject::Exists(object);
}

}  // namespace

void Helper::SafeDestroy(platform::GameObject* object) {
    if (Missing(object)) {
        platform::Log::Info("The object that you're trying to destroy doesn't exist!");
        return;
    }
    platform::GameObject::Destroy(object);
}

void Helper::Activate(platform::GameObject* object) {
    if (Missing(object)) {
        platform::Log::Info("The object that you're trying to activate doesn't exist!");
        return;
    }
    object->SetActive(true);
}

void Helper::Deactivate(platform::GameObject* object) {
    if (Missing(object)) {
        platform::Log::Info("The object that you're trying to deactivate doesn't exist!");
        return;
    }
    object->SetActive(false);
}

}  // namespace Korvane
