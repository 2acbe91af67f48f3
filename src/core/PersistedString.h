#pragma once
// A text kept in the settings store under a fixed key; read from the store on every read (the
// default, normally empty, when the key is missing), written at once on every assignment.
#include "platform/store/SettingsStore.h"

#include <string>
#include <string_view>

namespace Korvane {

class PersistedString {
public:
    constexpr PersistedString(std::string_view key, std::string_view defaultValue)
        : key(key), defaultValue(defaultValue) {}
    PersistedString(const PersistedString&) = delete;

    std::string Get() const {
        return platform::SettingsStore::Current().GetString(key, defaultValue);
    }
    void Set(std::string_view value) const {
        platform::SettingsStore::Current().SetString(key, value);
    }

    operator std::string() const { return Get(); }
    PersistedString& operator=(std::string_view value) {
        Set(value);
        return *this;
    }
    /// Copies the value, never the key.
    PersistedString& operator=(const PersistedString& other) {
        Set(other.Get());
        return *this;
    }
    friend bool operator==(const PersistedString& property, std::string_view text) {
        return property.Get() == text;
    }

    constexpr std::string_view Key() const { return key; }
    constexpr std::string_view Default() const { return defaultValue; }

private:
    std::string_view key;
    std::string_view defaultValue;
};

}  // namespace Korvane
