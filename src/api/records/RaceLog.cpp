/*
 * Writes the log entry as compact one-line JSON, leaving valid non-ASCII text as UTF-8.
 */
#include "api/records/RaceLog.h"

#include <nlohmann/json.hpp>

namespace Korvane {

std::string RaceLog::ToJson() const {
    nlohmann::ordered_json object;
    object["activity"] = activity;
    object["message"] = message;
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Korvane
