#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KorvaneServer::Testing {

// The real korvane-server executable, started on a free loopback port. The port is read from
// the line the server prints once it listens, so starting needs no polling and no sleep.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// Starts `program` with `--listen 127.0.0.1:0` and `args`; the port, or -1 when the
    /// program exited before listening (its output is then in `Output()`).
    int Start(const std::string& program, const std::vector<std::string>& args);
    /// Sends `signal` and waits; the raw wait status.
    int Kill(int signal);
    /// Waits for the process to end by itself; the raw wait status.
    int Wait();
    bool Running() const { return pid > 0; }
    /// Everything the program printed so far.
    std::string Output() const;

private:
    void Drain();

    pid_t pid = -1;
    int outFd = -1;
    std::thread drainer;  ///< keeps reading, so a chatty server never blocks on a full pipe
    mutable std::mutex outputMutex;
    std::string output;
};

}  // namespace KorvaneServer::Testing
