#pragma once
// A text the client only reads from the settings store. When the key is missing it reads a
// build setting instead, so release values stay in the build settings and out of the code.
#include <string>
#include <string_view>

namespace Korvane {

class ReadOnlyPersistedString {
public:
    constexpr ReadOnlyPersistedString(std::string_view key, std::string_view defaultSetting)
        : key(key), defaultSetting(defaultSetting) {}
    ReadOnlyPersistedString(const ReadOnlyPersistedString&) = delete;
    ReadOnlyPersistedString& operator=(const ReadOnlyPersistedString&) = delete;

    std::string Get() const;

    operator std::string() const { return Get(); }
    friend bool operator==(const ReadOnlyPersistedString& property, std::string_view text) {
        return property.Get() == text;
    }

    constexpr std::string_view Key() const { return key; }
    /// Name of the build setting that gives the default.
    constexpr std::string_view DefaultSetting() const { return defaultSetting; }

private:
    std::string_view key;
    std::string_view defaultSetting;
};

}  // namespace Korvane
