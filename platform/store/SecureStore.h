#pragma once
// Storage for secrets (the login key): values are kept encrypted at rest and never in the plain
// settings table. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SecureStore {
public:
    virtual ~SecureStore() = default;

    /// The value, or nothing when the key is missing or cannot be decrypted (logged).
    virtual std::optional<std::string> Get(std::string_view key) const = 0;
    /// Durable when it returns true; false (logged) when the value could not be stored.
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    virtual void Delete(std::string_view key) = 0;

    /// The store the process uses; until one is installed an in-memory store serves.
    static SecureStore& Current();
    static void SetCurrent(std::shared_ptr<SecureStore> store);
};

}  // namespace platform
