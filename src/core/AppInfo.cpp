/*
 * Returns KORVANE_VERSION, so the text is fixed at compile time.
 */
#include "core/AppInfo.h"

namespace Korvane {

std::string_view BuildVersion() {
    return KORVANE_VERSION;
}

}  // namespace Korvane
