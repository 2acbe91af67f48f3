#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KorvaneServer {

class Transaction;
struct ServerConfig;

// One-time codes of six digits, kept as salted SHA-256 only. A code lives for a configured time,
// dies after a configured number of wrong tries, and a new one is refused during a cool-down
// after the last send. Issuing a code replaces every earlier one for the same target.
namespace OtpStore {

struct Issued {
    bool sent = false;
    std::string code;              ///< the code in the clear, for the message only
    std::int64_t waitSeconds = 0;  ///< when refused: seconds until a send is allowed
};

enum class Verdict { Ok, Wrong, Expired, TooManyTries, NoCode };

struct CheckResult {
    Verdict verdict = Verdict::NoCode;
    int triesLeft = 0;
};

Issued Issue(Transaction& tx, const ServerConfig& config, std::string_view purpose,
             std::string_view target, std::int64_t now);
CheckResult Check(Transaction& tx, const ServerConfig& config, std::string_view purpose,
                  std::string_view target, std::string_view code, std::int64_t now);
/// The player's message for a failed check.
std::string Message(const CheckResult& result);

}  // namespace OtpStore
}  // namespace KorvaneServer
