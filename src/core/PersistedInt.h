#pragma once
// A 32-bit integer kept in the settings store under a fixed key. Every read asks the store and
// every assignment writes it at once, so nothing can go stale between two readers.
#include "platform/store/SettingsStore.h"

#include <string_view>

namespace Korvane {

class PersistedInt {
public:
    constexpr PersistedInt(std::string_view key, int defaultValue)
        : key(key), defaultValue(defaultValue) {}
    PersistedInt(const PersistedInt&) = delete;

    int Get() const { return platform::SettingsStore::Current().GetInt(key, defaultValue); }
    void Set(int value) const { platform::SettingsStore::Current().SetInt(key, value); }

    operator int() const { return Get(); }
    PersistedInt& operator=(int value) {
        Set(value);
        return *this;
    }
    /// Copies the value, never the key.
    PersistedInt& operator=(const PersistedInt& other) {
        Set(other.Get());
        return *this;
    }

    constexpr std::string_view Key() const { return key; }
    constexpr int Default() const { return defaultValue; }

private:
    std::string_view key;
    int defaultValue;
};

}  // namespace Korvane
