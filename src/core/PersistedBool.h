#pragma once
// A flag kept in the settings store as the integer 1 or 0. Only a stored 1 reads as true, so a
// stray number written by anything else never switches a feature on. A property may name an
// event to raise after every assignment, also when the value did not change.
#include "platform/engine/Event.h"
#include "platform/store/SettingsStore.h"

#include <string_view>

namespace Korvane {

class PersistedBool {
public:
    constexpr PersistedBool(std::string_view key, bool defaultValue)
        : key(key), defaultValue(defaultValue) {}
    constexpr PersistedBool(std::string_view key, bool defaultValue, const platform::Event<>& onSet)
        : key(key), defaultValue(defaultValue), onSet(&onSet) {}
    PersistedBool(const PersistedBool&) = delete;

    bool Get() const {
        return platform::SettingsStore::Current().GetInt(key, defaultValue ? 1 : 0) == 1;
    }
    /// Writes first, so listeners of the event read the new value.
    void Set(bool value) const {
        platform::SettingsStore::Current().SetInt(key, value ? 1 : 0);
        if (onSet) onSet->Raise();
    }

    operator bool() const { return Get(); }
    PersistedBool& operator=(bool value) {
        Set(value);
        return *this;
    }
    /// Copies the value, never the key.
    PersistedBool& operator=(const PersistedBool& other) {
        Set(other.Get());
        return *this;
    }

    constexpr std::string_view Key() const { return key; }
    constexpr bool Default() const { return defaultValue; }

private:
    std::string_view key;
    bool defaultValue;
    const platform::Event<>* onSet = nullptr;
};

}  // namespace Korvane
