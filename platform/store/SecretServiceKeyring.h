#pragma once
// The desktop keyring through libsecret (the Secret Service over the D-Bus session bus). Every
// call gives up after a short time-out and reports Unavailable, so a machine without a session
// bus or without a keyring daemon (CI, headless runs), or a locked keyring asking for a
// password, never holds up the start. Main thread only.
#include "platform/store/Keyring.h"

#include <memory>

namespace platform {

class SecretServiceKeyring : public Keyring {
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 1000;

    explicit SecretServiceKeyring(int timeoutMs = DEFAULT_TIMEOUT_MS);
    ~SecretServiceKeyring() override;
    SecretServiceKeyring(const SecretServiceKeyring&) = delete;
    SecretServiceKeyring& operator=(const SecretServiceKeyring&) = delete;

    Status Load(std::string_view name, std::string& secret) override;
    bool Store(std::string_view name, std::string_view label, std::string_view secret) override;

    std::string Problem() const override { return problem; }

    /// Whether a session bus can be reached at all (its address in the environment, or the
    /// socket in the runtime folder); without one no call is tried.
    static bool SessionBusConfigured();

private:
    struct Calls;
    bool Usable();
    void Failed(const std::string& error, bool timedOut);

    std::unique_ptr<Calls> calls;
    int timeoutMs;
    /// Why the keyring is not used; once set it is not asked again (a keyring that timed out
    /// once would only cost every later call its time-out too).
    std::string problem;
};

}  // namespace platform
