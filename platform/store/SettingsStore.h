#pragma once
// The persistent key-value settings store: typed values (32-bit int, float, string), each get
// taking a default. A get of a key that holds another kind returns the default. Every set is
// durable when it returns. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class SettingKind { Int, Float, String };

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    /// The kind a key holds, or nothing when it is missing.
    virtual std::optional<SettingKind> KindOf(std::string_view key) const = 0;

    /// The store the process uses; the app opens it in the data folder, tests install their own.
    /// Until one is installed, an in-memory store serves (nothing survives the process).
    static SettingsStore& Current();
    static void SetCurrent(std::shared_ptr<SettingsStore> store);
};

}  // namespace platform
