#pragma once
// Test helper: a throwaway redis-server on a free loopback port, with no persistence and its
// working folder in a fresh temporary directory, for room services that share matchmaking.
// Stopped by its pid when destroyed.
#include "ChildProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::test {

class RedisServerProcess {
public:
    /// Whether redis-server is on PATH.
    static bool Installed() { return std::system("command -v redis-server >/dev/null 2>&1") == 0; }

    /// Empty when redis-server is missing or did not report ready in time.
    static std::unique_ptr<RedisServerProcess> Start() {
        const uint16_t port = FreePort();
        if (port == 0) return nullptr;
        char pattern[] = "/tmp/korvane-redis-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return nullptr;
        const std::string dir = pattern;
        auto child =
            ChildProcess::Spawn({"redis-server", "--port", std::to_string(port), "--bind",
                                 "127.0.0.1", "--save", "", "--appendonly", "no", "--dir", dir});
        if (!child) return nullptr;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            auto line = child->ReadLine(std::chrono::milliseconds(200));
            if (line && line->find("Ready to accept connections") != std::string::npos)
                return std::unique_ptr<RedisServerProcess>(
                    new RedisServerProcess(std::move(child), port, dir));
            if (child->Exited()) break;
        }
        std::filesystem::remove_all(dir);
        return nullptr;
    }

    ~RedisServerProcess() {
        child->Stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port); }
    pid_t Pid() const { return child->Pid(); }

private:
    RedisServerProcess(std::unique_ptr<ChildProcess> c, uint16_t p, std::string d)
        : child(std::move(c)), port(p), dir(std::move(d)) {}

    /// A port the kernel just handed out on 127.0.0.1 (free unless someone takes it meanwhile).
    static uint16_t FreePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0) return 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        uint16_t port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

    std::unique_ptr<ChildProcess> child;
    uint16_t port;
    std::string dir;
};

}  // namespace platform::test
