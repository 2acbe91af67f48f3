/*
 * Reads a stored race into a self-contained snapshot: the race row, its players in joining order,
 * and the room service's report if there is one. Both public look-ups differ only in their WHERE
 * clause and share ReadRace for the rest. A snapshot does not follow later writes, so code that
 * changes the race has to load it again.
 */
#include "server/races/RaceRecord.h"

#include "server/db/Database.h"

namespace KorvaneServer {
namespace {

// The column order here must match the indexes 0 to 16 in ReadRace. The trailing space lets a
// WHERE clause be appended directly. Entry and prize come from the race row itself, while time and
// distance are looked up in entry_amounts at each read.
constexpr const char* RACE_COLUMNS =
    "SELECT id, room_code, betting_id, race_type, mode, track, vehicle_type, entry_paise, "
    "prize_paise, state, winner_id, last_activity_at, started_at, result_opened_at, review, "
    "(SELECT e.race_time FROM entry_amounts e WHERE e.id = races.betting_id), "
    "(SELECT e.race_distance FROM entry_amounts e WHERE e.id = races.betting_id) FROM races ";

std::optional<RaceRecord::RoomReport> ReadRoomReport(Transaction& tx, const std::string& code) {
    Statement& select = tx.Db().Prepare(
        "SELECT player_a, player_b, winner_id, decided_by, received_at FROM room_reports "
        "WHERE room_code = ?1");
    select.Bind(code);
    if (!select.Step()) return std::nullopt;
    RaceRecord::RoomReport room;
    room.playerA = select.Int(0);
    room.playerB = select.Int(1);
    // A NULL winner stays an empty optional, which keeps "nobody won" apart from a user id.
    if (!select.IsNull(2)) room.winnerId = select.Int(2);
    room.decidedBy = select.Text(3);
    room.receivedAt = select.Int(4);
    select.Reset();
    return room;
}

// Expects `select` to be built from RACE_COLUMNS and already bound; it takes one row at most.
std::optional<RaceRecord> ReadRace(Transaction& tx, Statement& select) {
    if (!select.Step()) return std::nullopt;
    RaceRecord race;
    race.id = select.Int(0);
    race.roomCode = select.Text(1);
    race.bettingId = select.Int(2);
    race.raceType = select.Text(3);
    race.mode = select.Text(4);
    race.track = select.Text(5);
    race.vehicleType = select.Text(6);
    race.entryPaise = select.Int(7);
    race.prizePaise = select.Int(8);
    race.state = select.Text(9);
    if (!select.IsNull(10)) race.winnerId = select.Int(10);
    race.lastActivityAt = select.Int(11);
    if (!select.IsNull(12)) race.startedAt = select.Int(12);
    if (!select.IsNull(13)) race.resultOpenedAt = select.Int(13);
    race.review = select.Text(14);
    // The subquery gives NULL when the entry row or its value is missing; 0 then stands for
    // unknown.
    race.raceTime = select.IsNull(15) ? 0 : select.Real(15);
    race.raceDistance = select.IsNull(16) ? 0 : select.Real(16);
    select.Reset();

    // Sorting by user id after joined_at keeps the order fixed when both players joined in the
    // same second.
    Statement& players = tx.Db().Prepare(
        "SELECT user_id, paid_deposit, paid_winning, paid_bonus, report, reported_at, prize_paise "
        "FROM race_players WHERE race_id = ?1 ORDER BY joined_at, user_id");
    players.Bind(race.id);
    while (players.Step()) {
        RaceRecord::Player player;
        player.userId = players.Int(0);
        player.paidDeposit = players.Int(1);
        player.paidWinning = players.Int(2);
        player.paidBonus = players.Int(3);
        player.report = players.Text(4);
        if (!players.IsNull(5)) player.reportedAt = players.Int(5);
        player.prizePaise = players.Int(6);
        race.players.push_back(player);
    }
    players.Reset();
    race.room = ReadRoomReport(tx, race.roomCode);
    return race;
}

}  // namespace

// The pointer refers into `players`, so it is valid only while this record lives and is not
// reassigned.
const RaceRecord::Player* RaceRecord::FindPlayer(std::int64_t userId) const {
    for (const Player& player : players) {
        if (player.userId == userId) return &player;
    }
    return nullptr;
}

// A user who is not in the race gets null rather than some player. With players 7 and 9,
// Opponent(7) is 9 and Opponent(5) is null; a lone player also gets null. The pointer has the same
// lifetime as FindPlayer's.
const RaceRecord::Player* RaceRecord::Opponent(std::int64_t userId) const {
    if (!FindPlayer(userId)) return nullptr;
    for (const Player& player : players) {
        if (player.userId != userId) return &player;
    }
    return nullptr;
}

std::optional<RaceRecord> RaceRecord::ByRoomCode(Transaction& tx, std::string_view roomCode) {
    Statement& select = tx.Db().Prepare(std::string(RACE_COLUMNS) + "WHERE room_code = ?1");
    select.Bind(roomCode);
    return ReadRace(tx, select);
}

std::optional<RaceRecord> RaceRecord::ById(Transaction& tx, std::int64_t id) {
    Statement& select = tx.Db().Prepare(std::string(RACE_COLUMNS) + "WHERE id = ?1");
    select.Bind(id);
    return ReadRace(tx, select);
}

}  // namespace KorvaneServer
