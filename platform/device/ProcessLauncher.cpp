/*
 * Spawns a program from an argument vector and collects its exit status, either while the caller
 * waits or on a detached thread. A pid from Spawn() should go to Wait() or ReapInBackground()
 * once, since a child can be reaped only once.
 */
#include "platform/device/ProcessLauncher.h"

#include "platform/engine/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

std::optional<pid_t> ProcessLauncher::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) return std::nullopt;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings in argv, which outlive the spawn call; exec expects the null
    // entry at the end.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child starts with no blocked signals, whatever our threads block.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno.
    const int error = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error("cannot start {}: {}", argv.front(), std::strerror(error));
        return std::nullopt;
    }
    return pid;
}

int ProcessLauncher::Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // Exit code 3 gives 3; a child killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ProcessLauncher::ReapInBackground(pid_t pid) {
    std::thread([pid] { Wait(pid); }).detach();
}

}  // namespace platform
