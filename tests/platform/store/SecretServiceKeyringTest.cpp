#include "platform/store/SecretServiceKeyring.h"

#include "tests/platform/store/TempFolder.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using platform::Keyring;
using platform::SecretServiceKeyring;
using platform::testing::TempFolder;

/// Sets an environment variable for one test (unset when `value` is empty).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : key(name) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value.empty())
            ::unsetenv(name);
        else
            ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (saved)
            ::setenv(key, saved->c_str(), 1);
        else
            ::unsetenv(key);
    }

private:
    const char* key;
    std::optional<std::string> saved;
};

/// A Unix socket that takes connections (into its backlog) and never says a word: a session
/// bus that hangs.
class SilentSocket {
public:
    explicit SilentSocket(const std::string& file) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
        ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             ::listen(fd, 8) == 0;
    }
    ~SilentSocket() { ::close(fd); }
    bool ok = false;

private:
    int fd = -1;
};

TEST(SecretServiceKeyring, WithoutASessionBusNothingIsTriedAndTheKeyringIsUnavailable) {
    TempFolder runtime;
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "");
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.Path().string());
    EXPECT_FALSE(SecretServiceKeyring::SessionBusConfigured());
    SecretServiceKeyring keyring;
    std::string secret = "untouched";
    EXPECT_EQ(keyring.Load("/data", secret), Keyring::Status::Unavailable);
    EXPECT_FALSE(keyring.Store("/data", "label", "00ff"));
    EXPECT_EQ(secret, "untouched");
    EXPECT_EQ(keyring.Problem(), "no D-Bus session bus");
}

// The start of the client waits for this: a bus that never answers costs the time-out, once.
TEST(SecretServiceKeyring, ABusThatNeverAnswersTimesOutAndIsNotAskedAgain) {
    TempFolder runtime;
    const std::string socket = (runtime / "bus").string();
    SilentSocket silent(socket);
    ASSERT_TRUE(silent.ok);
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
    SecretServiceKeyring keyring(50);
    const auto start = std::chrono::steady_clock::now();
    std::string secret;
    EXPECT_EQ(keyring.Load("/data", secret), Keyring::Status::Unavailable);
    EXPECT_FALSE(keyring.Store("/data", "label", "00ff"));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0) << "a generous bound against a hang, not a timing target";
    EXPECT_EQ(keyring.Problem(), "no answer in 50 ms");
}

}  // namespace
