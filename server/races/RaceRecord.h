#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaneServer {

class Transaction;

// One race as stored, with its (at most two) players.
struct RaceRecord {
    struct Player {
        std::int64_t userId = 0;
        std::int64_t paidDeposit = 0, paidWinning = 0, paidBonus = 0;  ///< paise
        std::string report;                                            ///< "", "Y" or "N"
        std::optional<std::int64_t> reportedAt;                        ///< Unix seconds
    };

    std::int64_t id = 0;
    std::string roomCode;
    std::int64_t bettingId = 0;
    std::string raceType, mode, track, vehicleType;
    std::int64_t entryPaise = 0, prizePaise = 0;
    std::string state;  ///< WAITING, READY, RUNNING, REPORTING, COMPLETED, DISPUTED, CANCELLED
    std::optional<std::int64_t> winnerId;
    std::int64_t lastActivityAt = 0;
    std::vector<Player> players;

    bool IsFinal() const {
        return state == "COMPLETED" || state == "DISPUTED" || state == "CANCELLED";
    }
    const Player* FindPlayer(std::int64_t userId) const;

    static std::optional<RaceRecord> ByRoomCode(Transaction& tx, std::string_view roomCode);
    static std::optional<RaceRecord> ById(Transaction& tx, std::int64_t id);
};

}  // namespace KorvaneServer
