#pragma once
// How every consumer of packs loads by key: one template, one instance, or a list of keys one
// at a time, in list order, each result appended, so positions in the list stay stable. A
// failure throws, which ends the consumer's task at that key (later keys are not loaded).
#include "platform/assets/ContentAsset.h"
#include "platform/engine/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Korvane {

class ContentLoader {
public:
    /// The template of `key`, its pack downloaded when needed.
    static platform::Task<platform::ContentAsset> LoadTemplate(std::string key);
    /// A new object from the template of `key` under `parent` (the active scene's root when
    /// null); it keeps its pack open.
    static platform::Task<platform::GameObject*> InstantiateByKey(
        std::string key, platform::Transform* parent = nullptr);
    /// Appends the template of each key to `into`, in order; `into` must outlive the task
    /// (a member of the component that owns it).
    static platform::Task<void> LoadTemplates(std::vector<std::string> keys,
                                              std::vector<platform::ContentAsset>& into);
};

}  // namespace Korvane
