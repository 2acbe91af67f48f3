/*
 * Holds the process-wide secure store pointer and the map-backed store that fills it until
 * SetCurrent installs another. Current returns a reference to whatever the pointer holds at that
 * moment, so a replacement is seen from the next call on.
 */
#include "platform/store/MemorySecureStore.h"

namespace platform {

namespace {
std::shared_ptr<SecureStore>& CurrentStore() {
    static std::shared_ptr<SecureStore> store = std::make_shared<MemorySecureStore>();
    return store;
}
}  // namespace

SecureStore& SecureStore::Current() {
    return *CurrentStore();
}

void SecureStore::SetCurrent(std::shared_ptr<SecureStore> store) {
    // Null puts a new, empty memory store in place, so Current can dereference without a check.
    CurrentStore() = store ? std::move(store) : std::make_shared<MemorySecureStore>();
}

std::optional<std::string> MemorySecureStore::Get(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool MemorySecureStore::Set(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
    return true;
}

void MemorySecureStore::Delete(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

}  // namespace platform
