/*
 * Fetches the build setting on every read, even when the key is stored, and passes it as fallback.
 */
#include "core/ReadOnlyPersistedString.h"

#include "platform/engine/BuildSettings.h"
#include "platform/store/SettingsStore.h"

namespace Korvane {

std::string ReadOnlyPersistedString::Get() const {
    return platform::SettingsStore::Current().GetString(
        key, platform::BuildSettings::GetString(defaultSetting));
}

}  // namespace Korvane
