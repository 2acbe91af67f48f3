#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KorvaneServer {

class Transaction;
struct ServerConfig;

// One-time codes of six digits, kept as salted SHA-256 only. A code lives for a configured time,
// dies after a configured number of wrong tries, and a new one is refused during a cool-down
// after the last send. Issuing a code replaces every earlier one for the same target. Across
// codes, a target gets a capped number of sends per hour, and wrong tries piling up within the
// lock-out window lock it (no sends, no checks) until the oldest of them leaves the window.
namespace OtpStore {

enum class Refusal { None, Cooldown, HourlyCap, Locked };

struct Issued {
    Refusal refusal = Refusal::None;
    std::string code;              ///< the code in the clear, for the message only
    std::int64_t waitSeconds = 0;  ///< when refused: seconds until a send is allowed

    bool Sent() const { return refusal == Refusal::None; }
};

enum class Verdict { Ok, Wrong, Expired, TooManyTries, NoCode, Locked };

struct CheckResult {
    Verdict verdict = Verdict::NoCode;
    int triesLeft = 0;
    std::int64_t waitSeconds = 0;  ///< Locked: seconds until checks are taken again
    bool counted = false;          ///< a wrong try was recorded and must be committed
};

Issued Issue(Transaction& tx, const ServerConfig& config, std::string_view purpose,
             std::string_view target, std::int64_t now);
CheckResult Check(Transaction& tx, const ServerConfig& config, std::string_view purpose,
                  std::string_view target, std::string_view code, std::int64_t now);
/// The player's message for a refused send; `noun` names the code ("OTP", "code").
std::string Message(const Issued& issued, std::string_view noun);
/// The player's message for a failed check.
std::string Message(const CheckResult& result);

}  // namespace OtpStore
}  // namespace KorvaneServer
