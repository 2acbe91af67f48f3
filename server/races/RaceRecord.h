#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaneServer {

class Transaction;

// One race as stored, with its (at most two) players and the room service's report of it.
struct RaceRecord {
    struct Player {
        std::int64_t userId = 0;
        std::int64_t paidDeposit = 0, paidWinning = 0, paidBonus = 0;  ///< paise
        std::string report;                                            ///< "", "Y" or "N"
        std::optional<std::int64_t> reportedAt;                        ///< Unix seconds
        std::int64_t prizePaise = 0;  ///< what this race credited to the player
    };
    /// What the room service saw: who sat in the room, who won (none: nobody), and whether a
    /// leave (or an expired seat) decided it rather than the winner property.
    struct RoomReport {
        std::int64_t playerA = 0, playerB = 0;
        std::optional<std::int64_t> winnerId;
        std::string decidedBy;  ///< "winner", "left", "expired" or "none"
        std::int64_t receivedAt = 0;

        bool ByLeave() const { return decidedBy == "left" || decidedBy == "expired"; }
    };

    std::int64_t id = 0;
    std::string roomCode;
    std::int64_t bettingId = 0;
    std::string raceType, mode, track, vehicleType;
    std::int64_t entryPaise = 0, prizePaise = 0;
    double raceTime = 0;      ///< seconds, of the entry
    double raceDistance = 0;  ///< road blocks, of the entry
    std::string state;  ///< WAITING, READY, RUNNING, REPORTING, COMPLETED, DISPUTED, CANCELLED
    std::optional<std::int64_t> winnerId;
    std::int64_t lastActivityAt = 0;
    std::optional<std::int64_t> startedAt;
    std::optional<std::int64_t> resultOpenedAt;  ///< the first result in; settlement time runs
    std::string review;                          ///< why a person should look; empty: no need
    std::vector<Player> players;
    std::optional<RoomReport> room;

    bool IsFinal() const {
        return state == "COMPLETED" || state == "DISPUTED" || state == "CANCELLED";
    }
    bool Started() const { return startedAt.has_value(); }
    const Player* FindPlayer(std::int64_t userId) const;
    const Player* Opponent(std::int64_t userId) const;

    static std::optional<RaceRecord> ByRoomCode(Transaction& tx, std::string_view roomCode);
    static std::optional<RaceRecord> ById(Transaction& tx, std::int64_t id);
};

}  // namespace KorvaneServer
