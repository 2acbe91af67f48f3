#include "core/PersistedSecret.h"

#include "platform/engine/Log.h"
#include "platform/engine/Redaction.h"
#include "platform/store/SecureStore.h"
#include "platform/store/SettingsStore.h"

namespace Korvane {
namespace {

bool HasPlainValue(std::string_view key) {
    return platform::SettingsStore::Current().KindOf(key) == platform::SettingKind::String;
}

}  // namespace

std::string PersistedSecret::Get() const {
    platform::SettingsStore& settings = platform::SettingsStore::Current();
    platform::SecureStore& secure = platform::SecureStore::Current();
    std::string value;
    // This class never writes the plain key and deletes it on every write, so a plain value can
    // only come from an older build, and it is newer than anything in the secure store.
    if (HasPlainValue(key)) {
        value = settings.GetString(key);
        if (secure.Set(key, value)) {
            settings.DeleteKey(key);
        } else {
            platform::Log::Error("secure store refused {}; the older value stays where it was",
                                 key);
        }
    } else {
        value = secure.Get(key).value_or(std::string{});
    }
    platform::Redaction::AddSecret(value);
    return value;
}

void PersistedSecret::Set(std::string_view value) const {
    platform::Redaction::AddSecret(value);
    if (!platform::SecureStore::Current().Set(key, value))
        platform::Log::Error("secure store refused the new {}", key);
    // A superseded plain value would otherwise win on the next read.
    if (HasPlainValue(key)) platform::SettingsStore::Current().DeleteKey(key);
}

void PersistedSecret::Delete() const {
    platform::SecureStore::Current().Delete(key);
    if (HasPlainValue(key)) platform::SettingsStore::Current().DeleteKey(key);
}

}  // namespace Korvane
