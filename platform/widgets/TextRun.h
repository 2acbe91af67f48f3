#pragma once
// A stretch of text drawn in one style, as colour markup resolves it.
#include "platform/engine/Color.h"

#include <string>

namespace platform {

struct TextRun {
    std::string text;  ///< UTF-8
    Color color;
    bool bold = false;
    bool italic = false;

    bool operator==(const TextRun&) const = default;
};

}  // namespace platform
