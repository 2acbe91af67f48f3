#pragma once
// Reply of the app configuration request.
#include "api/records/AppConfigurationData.h"
#include "api/records/ReplyEnvelope.h"

#include <cstdint>

namespace Korvane {

struct AppConfigurationDataParser : ReplyEnvelope<int32_t, AppConfigurationData> {};

}  // namespace Korvane
