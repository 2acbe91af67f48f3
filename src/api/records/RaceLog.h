#pragma once
// One race activity for the server's race log, sent as JSON text in a form field.
#include <string>

namespace Korvane {

struct RaceLog {
    std::string activity;  ///< for example "Join Race"
    std::string message;

    /// {"activity":...,"message":...}, exactly these two keys in this order. Invalid UTF-8 in
    /// either text is written as U+FFFD instead of failing.
    std::string ToJson() const;
};

}  // namespace Korvane
