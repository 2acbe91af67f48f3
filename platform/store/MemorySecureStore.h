#pragma once
// A secure store held in memory only: for tests, and the fallback before a real one exists.
#include "platform/store/SecureStore.h"

#include <map>

namespace platform {

class MemorySecureStore : public SecureStore {
public:
    std::optional<std::string> Get(std::string_view key) const override;
    bool Set(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;

private:
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace platform
