/*
 * Follows a shared target to its path and template; a default-constructed reference has neither.
 */
#include "platform/prefabs/PrefabRef.h"

namespace platform {

const std::string& PrefabRef::path() const {
    static const std::string none;
    return target ? target->path : none;
}

std::shared_ptr<const Prefab> PrefabRef::Get() const {
    return target ? target->prefab.lock() : nullptr;
}

}  // namespace platform
