#pragma once
// A settings store that lives only in memory: for tests, and the fallback before a real one
// is installed.
#include "platform/store/SettingsStore.h"

#include <map>
#include <variant>

namespace platform {

class MemorySettingsStore : public SettingsStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    bool HasKey(std::string_view key) const override;
    std::optional<SettingKind> KindOf(std::string_view key) const override;

private:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace platform
