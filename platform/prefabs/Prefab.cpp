/*
 * Supplies the context for reading scene data, which refuses every template path, and counts a
 * file's objects by adding up the stored subtree sizes of its roots.
 */
#include "platform/prefabs/Prefab.h"

namespace platform {
namespace {

class NoTemplates : public FieldReadContext {
public:
    Outcome<PrefabRef> RequestTemplate(std::string_view) override {
        return Outcome<PrefabRef>::Failure("scene data names no templates");
    }
};

}  // namespace

FieldReadContext& Prefab::PlainContext() {
    // One shared instance is enough, as the class holds no state.
    static NoTemplates context;
    return context;
}

size_t Prefab::ObjectCount() const {
    size_t count = 0;
    for (const Node& root : roots)
        count += root.size;
    return count;
}

}  // namespace platform
