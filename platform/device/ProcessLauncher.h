#pragma once
// Starts a helper program without a shell: the program is found on PATH and gets exactly the
// given argument vector, so no argument text can change what runs.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

class ProcessLauncher {
public:
    /// argv[0] is the program. The child's input is /dev/null. Nothing (logged) on failure.
    static std::optional<pid_t> Spawn(const std::vector<std::string>& argv);
    /// Waits for the child; its exit status, or -1 when it did not exit normally.
    static int Wait(pid_t pid);
    /// Reaps the child on a detached thread, so a helper that outlives the call leaves no
    /// zombie behind.
    static void ReapInBackground(pid_t pid);
};

}  // namespace platform
