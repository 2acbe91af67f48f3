#pragma once
// The JSON of template and scene files: objects keep their keys in document order, so the
// first error reported is the first one in the file; comments are allowed.
#include "platform/engine/Outcome.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

using PrefabJson = nlohmann::ordered_json;

/// Parses `text`; a syntax error reads "line 4, column 8: syntax error while parsing ...".
Outcome<PrefabJson> ParsePrefabJson(std::string_view text);

/// What a value is, for messages: "a string", "a number", "an array", ...
std::string JsonKindName(const PrefabJson& value);

}  // namespace platform
