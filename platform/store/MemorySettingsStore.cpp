/*
 * Keeps typed settings in a map from key to variant, and holds the pointer behind
 * SettingsStore::Current. Setters replace the whole entry, so the type written last decides the
 * key's kind. Getters return the value when the variant holds exactly their type and the default
 * otherwise; nothing is converted between kinds.
 */
#include "platform/store/MemorySettingsStore.h"

namespace platform {

namespace {
std::shared_ptr<SettingsStore>& CurrentStore() {
    static std::shared_ptr<SettingsStore> store = std::make_shared<MemorySettingsStore>();
    return store;
}
}  // namespace

SettingsStore& SettingsStore::Current() {
    return *CurrentStore();
}

void SettingsStore::SetCurrent(std::shared_ptr<SettingsStore> store) {
    // The old store is destroyed here if this pointer was its last owner, which leaves references
    // obtained earlier from Current dangling. Null installs a new, empty memory store.
    CurrentStore() = store ? std::move(store) : std::make_shared<MemorySettingsStore>();
}

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // get_if gives null for another kind: after SetFloat("x", 2.0f), GetInt("x", 7) returns 7.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float MemorySettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string MemorySettingsStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void MemorySettingsStore::SetInt(std::string_view key, int value) {
    values.insert_or_assign(std::string(key), value);
}

void MemorySettingsStore::SetFloat(std::string_view key, float value) {
    values.insert_or_assign(std::string(key), value);
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

bool MemorySettingsStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

std::optional<SettingKind> MemorySettingsStore::KindOf(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    // The cast relies on Value listing int, float, string in the order of SettingKind: a string
    // has index 2, which is SettingKind::String.
    return static_cast<SettingKind>(it->second.index());
}

}  // namespace platform
