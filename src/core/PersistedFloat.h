#pragma once
// A single-precision number kept in the settings store under a fixed key; read from the store
// on every read, written at once on every assignment.
#include "platform/store/SettingsStore.h"

#include <string_view>

namespace Korvane {

class PersistedFloat {
public:
    constexpr PersistedFloat(std::string_view key, float defaultValue)
        : key(key), defaultValue(defaultValue) {}
    PersistedFloat(const PersistedFloat&) = delete;

    float Get() const { return platform::SettingsStore::Current().GetFloat(key, defaultValue); }
    void Set(float value) const { platform::SettingsStore::Current().SetFloat(key, value); }

    operator float() const { return Get(); }
    PersistedFloat& operator=(float value) {
        Set(value);
        return *this;
    }
    /// Copies the value, never the key.
    PersistedFloat& operator=(const PersistedFloat& other) {
        Set(other.Get());
        return *this;
    }

    constexpr std::string_view Key() const { return key; }
    constexpr float Default() const { return defaultValue; }

private:
    std::string_view key;
    float defaultValue;
};

}  // namespace Korvane
