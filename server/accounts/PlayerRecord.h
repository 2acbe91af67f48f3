#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace KorvaneServer {

class Transaction;

// The player record of the account replies. The four replies share one key set but differ in a
// few keys and in the number types of the balances, so one builder writes all four.
namespace PlayerRecord {

enum class Kind {
    AutoLogin,      ///< balances as numbers, races, web_token, email_verification_status
    Profile,        ///< balances as numbers, races, web_token, status
    VerifyOtp,      ///< whole-rupee balances, email_verification_status
    UpdateProfile,  ///< whole-rupee balances, status
};

/// Null when the user does not exist.
nlohmann::json Build(Transaction& tx, std::int64_t userId, Kind kind, const std::string& authKey);

/// Races settled for the user: total, won, lost.
struct RaceCounts {
    std::int64_t total = 0, win = 0, lose = 0;
};
RaceCounts CountRaces(Transaction& tx, std::int64_t userId, std::int64_t since = 0);

}  // namespace PlayerRecord
}  // namespace KorvaneServer
