/*
 * Keeps one shared settings object, which a reset overwrites in place.
 */
#include "platform/render/RenderSettings.h"

namespace platform {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    Current() = RenderSettings{};
}

}  // namespace platform
