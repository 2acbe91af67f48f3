#pragma once
// What a field reader needs beyond the JSON value: a template named by a field is checked
// once the file being read is complete.
#include "platform/engine/Outcome.h"
#include "platform/prefabs/PrefabRef.h"

#include <string_view>

namespace platform {

class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    /// A reference to the template at `path` (relative to the content root); fails for a
    /// malformed path, or where no template may be named (plain scene data).
    virtual Outcome<PrefabRef> RequestTemplate(std::string_view path) = 0;
};

}  // namespace platform
