#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"
#include "server/races/RaceRecord.h"
#include "server/races/RaceSettlement.h"

#include <optional>
#include <string>

namespace KorvaneServer {

struct Entry;
struct RaceForm;

// The money side of a race: permission and room code, the race record that pairs two players and
// takes their entries, start, heartbeat, the two end reports and the history.
class RaceService {
public:
    RaceService(const ServiceContext& context, const RaceSettlement& settlement)
        : ctx(context), settlement(settlement) {}
    void Register(ApiRouter& router);

private:
    ApiReply RequestRace(const ApiRequest& form, const Caller& caller);
    ApiReply CreateRace(const ApiRequest& form, const Caller& caller);
    ApiReply StartRace(const ApiRequest& form, const Caller& caller);
    ApiReply UpdateTimer(const ApiRequest& form, const Caller& caller);
    ApiReply EndRace(const ApiRequest& form, const Caller& caller);
    ApiReply History(const ApiRequest& form, const Caller& caller);

    /// The race of the form's room code, opened when it is the first record; nothing (and why
    /// in `refusal`) when the room code was not issued for this entry.
    std::optional<RaceRecord> FindOrOpenRace(Transaction& tx, const RaceForm& form,
                                             const Entry& entry, std::string& refusal);
    /// The caller's race for `room_code` after any due time-out; throws InputError otherwise.
    RaceRecord PlayersRace(Transaction& tx, const std::string& roomCode, const Caller& caller);
    std::string NewRoomCode(Transaction& tx);
    /// Why a report of `winningStatus` from `me` is refused now; empty when it is taken.
    ApiReply CallOffBeforeStart(Transaction& tx, const RaceRecord& race, std::int64_t userId,
                                const std::string& winningStatus, std::int64_t now);
    std::string RefuseClaim(const RaceRecord& race, const RaceRecord::Player& me,
                            const std::string& winningStatus, std::int64_t now) const;
    /// A report that came after the race was decided and says otherwise: marked for review.
    void NoteLateReport(Transaction& tx, const RaceRecord& race) const;
    /// The end_race answer: what this race credited to `userId`, never more.
    static ApiReply EndReply(const RaceRecord& race, std::int64_t userId);

    ServiceContext ctx;
    const RaceSettlement& settlement;
};

}  // namespace KorvaneServer
