#pragma once
// Test helper: a child program started without a shell, its standard output read line by line
// through a non-blocking pipe, stopped by its pid (SIGTERM, then SIGKILL after a grace period).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::test {

class ChildProcess {
public:
    /// argv[0] is looked up on PATH. Standard error goes to the test's own.
    static std::unique_ptr<ChildProcess> Spawn(const std::vector<std::string>& argv) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = 0;
        const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            return nullptr;
        }
        ::fcntl(out[0], F_SETFL, O_NONBLOCK);
        return std::unique_ptr<ChildProcess>(new ChildProcess(pid, out[0]));
    }

    ~ChildProcess() {
        Stop();
        ::close(fd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid; }

    /// Lines printed so far that were not taken yet; never waits.
    std::vector<std::string> TakeLines() {
        char chunk[4096];
        while (true) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) break;
            pending.append(chunk, static_cast<size_t>(n));
        }
        std::vector<std::string> lines;
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        return lines;
    }

    /// The next line, waiting at most `timeout`.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            for (std::string& line : TakeLines())
                ready.push_back(std::move(line));
            if (!ready.empty()) {
                std::string line = std::move(ready.front());
                ready.erase(ready.begin());
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            if (p.revents & (POLLHUP | POLLERR) && !(p.revents & POLLIN)) return std::nullopt;
        }
    }

    /// Whether it has exited; its exit status then (-1 when killed by a signal).
    std::optional<int> Exited() {
        if (status) return status;
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) == pid) status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status;
    }

    /// SIGTERM, and SIGKILL when it is still running after the grace period; the exit status.
    int Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(4000)) {
        if (Exited()) return *status;
        ::kill(pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + grace;
        while (!Exited() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!Exited()) {
            ::kill(pid, SIGKILL);
            int raw = 0;
            ::waitpid(pid, &raw, 0);
            status = -1;
        }
        return *status;
    }

private:
    ChildProcess(pid_t p, int readEnd) : pid(p), fd(readEnd) {}

    pid_t pid;
    int fd;
    std::string pending;
    std::vector<std::string> ready;
    std::optional<int> status;
};

}  // namespace platform::test
