#pragma once
// Test helper: the room service of rooms/ as a child process on a free loopback port
// (`node rooms/server.mjs --port 0`) of the source tree the tests were built from, and the join
// tickets its seats need, minted as the game server does with the secret every service of this
// process shares. Stopped by its pid when destroyed.
#include "ChildProcess.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace platform::test {

class RoomServiceProcess {
public:
    static std::filesystem::path RoomsDir() {
        return std::filesystem::path(KORVANE_SOURCE_TREE) / "rooms";
    }

    /// Hex of `bytes` random bytes.
    static std::string RandomHex(std::size_t bytes) {
        std::vector<unsigned char> raw(bytes);
        RAND_bytes(raw.data(), static_cast<int>(raw.size()));
        return Hex(raw.data(), raw.size());
    }
    /// The secret shared with the game server, the same for every service this process starts.
    static const std::string& Secret() {
        static const std::string secret = RandomHex(32);
        return secret;
    }
    /// A folder of this process for the secret file and the services' report folders.
    static std::filesystem::path WorkDir() {
        static const std::filesystem::path dir = [] {
            auto made = std::filesystem::temp_directory_path() /
                        ("korvane-rooms-" + std::to_string(::getpid()));
            std::filesystem::create_directories(made);
            std::ofstream(made / "rooms.secret") << Secret() << "\n";
            std::filesystem::permissions(
                made / "rooms.secret",
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            return made;
        }();
        return dir;
    }
    /// A join ticket as the game server hands out ("v1.USER.CODE.ENTRY.EXPIRES.MAC"), for a
    /// new player unless `user` is given, valid for `seconds`.
    static std::string Ticket(std::int64_t user = 0, std::string code = "", long seconds = 900) {
        static std::atomic<std::int64_t> next{1000000 + ::getpid() % 100000 * 1000};
        if (user == 0) user = next++;
        if (code.empty()) code = "KRT" + std::to_string(user);
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        const std::string body =
            "v1." + std::to_string(user) + "." + code + ".2." + std::to_string(now + seconds);
        const std::string message = "korvane-join-ticket|" + body;
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        HMAC(EVP_sha256(), Secret().data(), static_cast<int>(Secret().size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size);
        return body + "." + Hex(mac, size);
    }

    /// On `port` (0: a free one), with `extra` options (and `nodeOptions` for node itself, such
    /// as a profiler's). Empty when node or the service's packages are missing, or it did not
    /// start in time.
    static std::unique_ptr<RoomServiceProcess> Start(
        uint16_t port = 0, const std::vector<std::string>& extra = {},
        const std::vector<std::string>& nodeOptions = {}) {
        const auto dir = RoomsDir();
        if (!std::filesystem::exists(dir / "node_modules" / "@colyseus" / "core")) return nullptr;
        std::vector<std::string> args{"node"};
        args.insert(args.end(), nodeOptions.begin(), nodeOptions.end());
        args.insert(args.end(),
                    {(dir / "server.mjs").string(), "--port", std::to_string(port), "--host",
                     "127.0.0.1", "--secret-file", (WorkDir() / "rooms.secret").string()});
        bool hasReportDir = false;
        for (const std::string& a : extra)
            hasReportDir = hasReportDir || a == "--report-dir";
        if (!hasReportDir)
            args.insert(args.end(), {"--report-dir", (WorkDir() / "reports").string()});
        args.insert(args.end(), extra.begin(), extra.end());
        auto child = ChildProcess::Spawn(args);
        if (!child) return nullptr;
        auto line = child->ReadLine(std::chrono::seconds(15));
        // The one line it prints when it listens names the port (test code, trusted input).
        std::smatch m;
        static const std::regex listening(R"(listening on ws://127\.0\.0\.1:(\d+))");
        if (!line || !std::regex_search(*line, m, listening)) return nullptr;
        return std::unique_ptr<RoomServiceProcess>(
            new RoomServiceProcess(std::move(child), static_cast<uint16_t>(std::stoi(m[1]))));
    }

    uint16_t Port() const { return port; }
    pid_t Pid() const { return child->Pid(); }
    /// SIGTERM; the service closes its rooms and exits with 0.
    int Stop() { return child->Stop(); }

private:
    static std::string Hex(const unsigned char* data, std::size_t size) {
        static constexpr char DIGITS[] = "0123456789abcdef";
        std::string out;
        for (std::size_t i = 0; i < size; ++i) {
            out.push_back(DIGITS[data[i] >> 4]);
            out.push_back(DIGITS[data[i] & 0x0f]);
        }
        return out;
    }

    RoomServiceProcess(std::unique_ptr<ChildProcess> c, uint16_t p)
        : child(std::move(c)), port(p) {}
    std::unique_ptr<ChildProcess> child;
    uint16_t port;
};

}  // namespace platform::test
