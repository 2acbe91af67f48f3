#pragma once
// Where the desktop keeps a program's secrets (the Secret Service over D-Bus). The secure store
// keeps its key there when one answers; tests play one with a fake. Main thread only.
#include <string>
#include <string_view>

namespace platform {

class Keyring {
public:
    enum class Status {
        Found,        ///< `secret` holds the stored value
        Missing,      ///< the keyring answered and holds nothing under the name
        Unavailable,  ///< no keyring answered in time (none running, locked, no session bus)
    };

    virtual ~Keyring() = default;

    virtual Status Load(std::string_view name, std::string& secret) = 0;
    /// Stores `secret` under `name`, replacing what was there; true when the keyring has it.
    /// `label` is what the desktop's keyring manager shows.
    virtual bool Store(std::string_view name, std::string_view label, std::string_view secret) = 0;
    /// Why the last call failed or found no keyring, for the log; empty when none did.
    virtual std::string Problem() const = 0;
};

}  // namespace platform
