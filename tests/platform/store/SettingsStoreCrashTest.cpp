// A process killed at any moment leaves every key with its old or its new whole value, and a
// set that returned is still there. A child writes values that carry their own checksum in a
// tight loop, telling the parent through a pipe after each round of writes; the parent kills it
// at a random point, then opens the store and checks every key.
#include "platform/engine/CapturingLogSink.h"
#include "platform/store/SqliteSettingsStore.h"
#include "tests/platform/store/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

namespace fs = std::filesystem;
using platform::SqliteSettingsStore;

/// Kills of one run; KORVANE_STORE_KILLS sets another count for a soak (`=1000`).
constexpr int DEFAULT_KILLS = 40;
/// Spans a dozen pages, so a kill often lands between the writes of one set.
constexpr size_t BIG_BYTES = 48'000;
/// Only a guard against a child that hangs (tens of seconds); nothing in the test waits on it.
constexpr long MAX_IDLE_POLLS = 100'000'000;

size_t Checksum(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

/// "<tag> <index> <payload> <checksum>": a payload of `length` bytes that differs for every
/// index on every database page (a long one spans many pages), then the checksum of all before
/// it. Cheap to make, so the child spends its time writing rather than encoding.
std::string Encode(const char* tag, int index, size_t length) {
    std::string body = std::string(tag) + " " + std::to_string(index) + " ";
    char block[16];
    std::snprintf(block, sizeof block, "%08x.", static_cast<uint32_t>(index) * 2654435761u);
    while (body.size() < length)
        body += block;
    return body + " " + std::to_string(Checksum(body));
}

/// The index of a whole value, or -1 when it is torn, missing or of another tag.
int Decode(const char* tag, const std::string& value) {
    const size_t last = value.rfind(' ');
    if (last == std::string::npos) return -1;
    if (value.substr(last + 1) != std::to_string(Checksum(std::string_view(value).substr(0, last))))
        return -1;
    int index = -1;
    char seen[16] = {};
    if (std::sscanf(value.c_str(), "%15s %d ", seen, &index) != 2 || std::string(seen) != tag)
        return -1;
    return index;
}

[[noreturn]] void WriteForever(const fs::path& folder, int ackFd) {
    auto store = SqliteSettingsStore::Open(folder);
    if (!store) ::_exit(3);
    for (int i = store->GetInt("counter") + 1;; ++i) {
        store->SetString("note", Encode("note", i, 40));
        store->SetString("big", Encode("big", i, BIG_BYTES));
        store->SetFloat("ratio", static_cast<float>(i) * 0.5f);
        store->SetInt("counter", i);
        const char ack = 1;
        if (::write(ackFd, &ack, 1) != 1) ::_exit(4);
    }
}

/// Reads the child's acknowledgements by polling without blocking. The empty polls between two
/// acknowledgements measure the child's pace in the parent's own units, so a kill can be placed
/// at a random point inside a round of writes without any clock.
class AckReader {
public:
    AckReader(int fd, double pollsPerRound) : fd(fd), pollsPerRound(pollsPerRound) {
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }

    /// Polls until `count` acknowledgements in all have come; false when the child stopped.
    bool WaitFor(int count) {
        while (acks < count)
            if (!Poll()) return false;
        return true;
    }
    /// Keeps polling for `fraction` of one round of the child's writes.
    void Spin(double fraction) {
        for (long n = static_cast<long>(fraction * pollsPerRound); n > 0 && Poll(); --n) {
        }
    }
    /// After the child is gone: counts what it wrote last.
    int Drain() {
        ::fcntl(fd, F_SETFL, 0);
        char buffer[256];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            acks += static_cast<int>(n);
        return acks;
    }
    double PollsPerRound() const { return pollsPerRound; }

private:
    /// One non-blocking read; false when the child is gone or has stalled for far too long.
    bool Poll() {
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ++polls;
        if (n > 0) {
            if (lastAck >= 0)
                pollsPerRound = 0.7 * pollsPerRound + 0.3 * double(polls - lastAck) / double(n);
            lastAck = polls;
            acks += static_cast<int>(n);
            idle = 0;
            return true;
        }
        return n < 0 && errno == EAGAIN && ++idle < MAX_IDLE_POLLS;
    }

    int fd;
    double pollsPerRound;
    int acks = 0;
    long polls = 0;
    long lastAck = -1;
    long idle = 0;
};

/// How many write rounds to let through before the kill: sometimes none (the kill lands in
/// opening and recovery), mostly a few, sometimes enough for checkpoints to run in the child.
int RoundsBeforeKill(std::mt19937& random) {
    const int pick = std::uniform_int_distribution<int>(0, 7)(random);
    if (pick == 0) return 0;
    if (pick <= 4) return std::uniform_int_distribution<int>(1, 20)(random);
    return std::uniform_int_distribution<int>(100, 300)(random);
}

/// The count from the environment, or 0 when it is set but not a positive number.
int KillsToRun() {
    const char* text = std::getenv("KORVANE_STORE_KILLS");
    if (!text || !*text) return DEFAULT_KILLS;
    char* end = nullptr;
    const long kills = std::strtol(text, &end, 10);
    return *end == '\0' && kills > 0 && kills <= 1'000'000 ? static_cast<int>(kills) : 0;
}

TEST(SettingsStoreCrashSlow, EveryKeyIsWholeAndEveryAcknowledgedSetSurvivesAKill) {
    const int kills = KillsToRun();
    ASSERT_GT(kills, 0) << "KORVANE_STORE_KILLS must be a positive number of kills";
    platform::testing::TempFolder folder;
    platform::ScopedLogCapture logs;
    std::mt19937 random(20240917);
    int acknowledged = 0;
    double pace = 1000;  // polls per round, carried over for kills that come before any round
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            WriteForever(folder.Path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        AckReader reader(pipeFds[0], pace);
        ASSERT_TRUE(reader.WaitFor(RoundsBeforeKill(random))) << "the child stopped writing";
        // Land the kill at a random point of the next round of writes.
        reader.Spin(std::uniform_real_distribution<double>(0, 1)(random));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        acknowledged += reader.Drain();
        pace = reader.PollsPerRound();
        ::close(pipeFds[0]);

        auto store = SqliteSettingsStore::Open(folder.Path());
        ASSERT_NE(store, nullptr);
        const int counter = store->GetInt("counter");
        ASSERT_TRUE(counter == acknowledged || counter == acknowledged + 1)
            << counter << " after " << acknowledged << " acknowledged rounds";
        if (counter == 0) continue;
        // Each round writes note, big, ratio, then counter: later keys never run ahead.
        const int note = Decode("note", store->GetString("note"));
        const int big = Decode("big", store->GetString("big"));
        const float ratio = store->GetFloat("ratio", -1);
        EXPECT_TRUE(note == counter || note == counter + 1) << note;
        EXPECT_TRUE(big == counter || big == counter + 1) << big;
        EXPECT_TRUE(ratio == counter * 0.5f || ratio == (counter + 1) * 0.5f) << ratio;
        EXPECT_TRUE(note >= big && big * 0.5f >= ratio) << note << " " << big << " " << ratio;
        acknowledged = counter;
    }
    EXPECT_TRUE(logs->Lines().empty()) << logs->Lines().front().text;
    EXPECT_GT(acknowledged, kills);
}

TEST(CrashTestChecksum, CatchesATornValue) {
    const std::string whole = Encode("big", 12, BIG_BYTES);
    EXPECT_EQ(Decode("big", whole), 12);
    std::string torn = whole;
    torn[20'000] = torn[20'000] == '0' ? '1' : '0';
    EXPECT_EQ(Decode("big", torn), -1);
    EXPECT_EQ(Decode("big", whole.substr(0, 4096)), -1);
    EXPECT_EQ(Decode("note", whole), -1);
}

}  // namespace
