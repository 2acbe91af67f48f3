#pragma once
// Loads every template and scene file of a content folder, so that an unknown component,
// an unknown field, a wrong value or a dangling reference fails a test rather than a player.
// Every JSON file in prefabs/, ui/ and scenes/ (but scenes/index.json) must be a template or
// a scene file; elsewhere, a JSON object with "roots", "components", "children" or "prefab"
// is taken for one. Every JSON file must parse.
#include "platform/prefabs/PrefabLibrary.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ContentCheck {
public:
    struct Result {
        std::vector<std::string> checked;  ///< template and scene files loaded
        std::vector<std::string> errors;
    };

    static constexpr std::array<std::string_view, 3> TEMPLATE_FOLDERS{"prefabs", "ui", "scenes"};

    static Result Run(const std::filesystem::path& root, PrefabLibrary& library);
};

}  // namespace platform
