/*
 * Forks and runs a program with its stdout and stderr joined in one pipe, and gathers what it
 * prints in a shared buffer. Start reads the pipe itself until the port line is complete, then
 * hands the reading to a thread. From then on that thread appends while Output copies, both under
 * outputMutex. Kill ends in Wait, which reaps the child, joins the thread and closes the pipe, in
 * that order.
 */
#include "server/testing/ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace KorvaneServer::Testing {

ServerProcess::~ServerProcess() {
    // Besides ending the child, this joins the drainer through Wait; destroying a joinable
    // std::thread would terminate the test program.
    if (Running()) Kill(SIGKILL);
}

int ServerProcess::Start(const std::string& program, const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    std::vector<std::string> argvText{program, "--listen", "127.0.0.1:0"};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent has just dropped its copy of the write end; while it held one, read could never
    // report end of file.
    outFd = pipeFds[0];
    const std::string marker = "listening on https://127.0.0.1:";
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(outFd, buffer, sizeof buffer);
        if (got <= 0) {
            Wait();
            return -1;
        }
        std::lock_guard lock(outputMutex);
        output.append(buffer, static_cast<std::size_t>(got));
        const std::size_t at = output.find(marker);
        // A read may stop inside the number: without the newline test, "54" followed by "321\n"
        // would give port 54.
        if (at != std::string::npos && output.find('\n', at) != std::string::npos) {
            drainer = std::thread([this] { Drain(); });
            return std::atoi(output.c_str() + at + marker.size());
        }
    }
}

void ServerProcess::Drain() {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(outFd, buffer, sizeof buffer)) > 0) {
        std::lock_guard lock(outputMutex);
        output.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string ServerProcess::Output() const {
    std::lock_guard lock(outputMutex);
    return output;
}

int ServerProcess::Kill(int signal) {
    if (!Running()) return -1;
    ::kill(pid, signal);
    return Wait();
}

int ServerProcess::Wait() {
    if (!Running()) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // From here Running is false, so a second Wait or Kill returns -1 instead of touching a reaped
    // pid.
    pid = -1;
    // The pipe reaches end of file once the process is gone; the drainer then returns.
    if (drainer.joinable()) drainer.join();
    if (outFd >= 0) {
        ::close(outFd);
        outFd = -1;
    }
    return status;
}

}  // namespace KorvaneServer::Testing
