#pragma once

#include <cstdint>

namespace KorvaneServer {

class Database;
struct ServerConfig;

// Development data for the leaderboards and histories: players (phones from 7000000000) and
// completed races for money between them, with every ledger row a settled race leaves (entries,
// prizes, milestone and referral bonuses) and balances equal to the ledger's sums. The races
// fall in every period of the boards: some today, some earlier this week and month, the rest
// over the year before. The same seed gives the same players and races.
namespace DevSeed {

struct Options {
    std::int64_t players = 0;
    std::int64_t races = 0;
    std::uint64_t seed = 1;
};

/// Seeds once: false (nothing written) when the database already holds seeded players or the
/// options ask for no players. Throws DatabaseError.
bool Run(Database& db, const ServerConfig& config, std::int64_t now, const Options& options);

}  // namespace DevSeed
}  // namespace KorvaneServer
