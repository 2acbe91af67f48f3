// A write that the disk refuses is logged and reported, never thrown, and leaves the old value.
// The full disk is played by a child process whose files may not grow (RLIMIT_FSIZE), which
// works the same for root and for other users.
#include "platform/engine/CapturingLogSink.h"
#include "platform/store/EncryptedSecureStore.h"
#include "platform/store/SqliteSettingsStore.h"
#include "tests/platform/store/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace {

using platform::testing::TempFolder;

/// Runs `body` in a child process and gives its exit code (or 128 + the signal that ended it).
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void FillTheDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
}

TEST(StoreWriteFailure, ASettingsWriteOnAFullDiskIsLoggedAndTheOldValueStays) {
    TempFolder folder;
    const int code = InChild([&] {
        platform::ScopedLogCapture logs;
        auto store = platform::SqliteSettingsStore::Open(folder.Path());
        if (!store) return 10;
        store->SetInt("BETTING_ID", 1);
        FillTheDisk();
        store->SetInt("BETTING_ID", 2);
        store->SetString("PLAYER_NAME", std::string(10'000, 'p'));
        store->DeleteKey("BETTING_ID");
        if (store->GetInt("BETTING_ID") != 1) return 11;
        if (store->HasKey("PLAYER_NAME")) return 12;
        if (logs->Count("cannot store BETTING_ID") != 1) return 13;
        if (logs->Count("cannot store PLAYER_NAME") != 1) return 14;
        if (logs->Count("cannot delete BETTING_ID") != 1) return 15;
        return 0;
    });
    EXPECT_EQ(code, 0);

    platform::ScopedLogCapture logs;
    auto store = platform::SqliteSettingsStore::Open(folder.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("BETTING_ID"), 1);
    EXPECT_TRUE(logs->Lines().empty());
}

TEST(StoreWriteFailure, ASecretThatCannotBeStoredReportsFalseAndKeepsTheOldValue) {
    TempFolder folder;
    const int code = InChild([&] {
        platform::ScopedLogCapture logs;
        auto store = platform::EncryptedSecureStore::Open(folder.Path());
        if (!store || !store->Set("AUTHKEY", "first")) return 10;
        FillTheDisk();
        if (store->Set("AUTHKEY", "second")) return 11;
        if (store->Get("AUTHKEY") != "first") return 12;
        if (logs->Count("cannot store AUTHKEY") != 1) return 13;
        return 0;
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
