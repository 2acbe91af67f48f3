/*
 * Accepts a signed verdict on a race room, stores it and lets RaceSettlement act on it. Receive
 * checks the sender's address, the signature, the content and the age before it opens a
 * transaction. Inside it, the report is inserted before the race is loaded, since the race's room
 * field is what RoomReportCounts and Settle judge. The report, any review mark and any payout are
 * then committed together.
 */
#include "server/races/RoomReportService.h"

#include "server/core/Clock.h"
#include "server/core/Crypto.h"
#include "server/core/ServerConfig.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"
#include "server/races/RaceRecord.h"
#include "server/races/RaceSettlement.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <chrono>
#include <optional>

namespace KorvaneServer {
namespace {

constexpr std::size_t REPORT_MAX = 8192;

// What a room report says, checked.
struct RoomVerdict {
    std::string roomCode, roomId, decidedBy;
    std::int64_t playerA = 0, playerB = 0;
    // Empty when the report's winner is null or absent.
    std::optional<std::int64_t> winnerId;
    std::int64_t sentAtMs = 0;
};

std::int64_t UserId(const nlohmann::json& value) {
    std::int64_t id = 0;
    if (!value.is_string()) throw InputError("room report: user ids are texts");
    const std::string& text = value.get_ref<const std::string&>();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be one positive number: "42" passes, while "", " 42", "42x", "0" and
    // "-3" are refused, as is a number too large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size() || id <= 0)
        throw InputError("room report: bad user id");
    return id;
}

RoomVerdict ReadVerdict(const std::string& text) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so meets the same refusal as an array or a number.
    const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    if (!report.is_object()) throw InputError("room report: not a JSON object");
    RoomVerdict verdict;
    // A missing key and a wrong type throw different JSON exceptions; both share this base class
    // and become one InputError.
    try {
        verdict.roomCode = report.at("roomCode").get<std::string>();
        verdict.roomId = report.at("roomId").get<std::string>();
        verdict.decidedBy = report.at("decidedBy").get<std::string>();
        verdict.sentAtMs = report.at("sentAt").get<std::int64_t>();
    } catch (const nlohmann::json::exception&) {
        throw InputError("room report: missing or mistyped fields");
    }
    // An absent list becomes null and fails the array test below.
    const nlohmann::json& players = report.value("players", nlohmann::json());
    if (!players.is_array() || players.size() != 2) throw InputError("room report: two players");
    verdict.playerA = UserId(players[0]);
    verdict.playerB = UserId(players[1]);
    // Whether the winner is one of the two players is not checked here; RoomReportCounts does that
    // against the race.
    const nlohmann::json& winner = report.value("winner", nlohmann::json());
    if (!winner.is_null()) verdict.winnerId = UserId(winner);
    const std::string& by = verdict.decidedBy;
    if (by != "winner" && by != "left" && by != "expired" && by != "none")
        throw InputError("room report: unknown decision");
    if (verdict.roomCode.empty() || verdict.roomCode.size() > 64)
        throw InputError("room report: bad room code");
    return verdict;
}

bool IsLoopback(const std::string& address) {
    // The last form is the IPv4 loopback address as an IPv6 socket reports it.
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

}  // namespace

std::string RoomReportService::Sign(std::string_view secret, std::string_view report) {
    // The prefix binds the signature to room reports, so a signature made with the same secret
    // over other text does not fit here.
    return Crypto::HmacSha256Hex(secret, std::string(PURPOSE) + std::string(report));
}

void RoomReportService::Register(ApiRouter& router) {
    router.Post("/rooms/report", [this](const ApiRequest& form, const httplib::Request& request) {
        return Receive(form, request.remote_addr);
    });
}

ApiReply RoomReportService::Receive(const ApiRequest& form, const std::string& peer) {
    const std::string& secret = ctx.config.roomServiceSecret;
    // An empty secret switches the endpoint off, whoever calls.
    if (secret.empty() || !IsLoopback(peer)) return ApiReply::Fail("Room reports are not taken");
    // The text is kept exactly as received, because the signature covers its bytes and parsing and
    // writing it again could change them.
    const std::string text = form.Text("report", REPORT_MAX);
    const std::string signature = form.Text("signature", 128);
    // The comparison takes constant time so that its duration does not tell how much of a guess
    // was right.
    if (!Crypto::ConstantTimeEquals(Sign(secret, text), signature)) {
        spdlog::warn("room report with a wrong signature refused");
        return ApiReply::Fail("Room report refused: wrong signature");
    }
    const RoomVerdict verdict = ReadVerdict(text);
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    // With a maximum age of 60 seconds, a report sent at 100000 ms is taken up to 160000 and
    // refused from 160001. The LL suffix makes the product 64 bits wide.
    if (verdict.sentAtMs + ctx.config.roomReportMaxAgeSeconds * 1000LL < nowMs)
        return ApiReply::Fail("Room report refused: too old");

    Transaction tx(ctx.db);
    Database& db = tx.Db();
    const nlohmann::json data{{"room_code", verdict.roomCode}};
    Statement& known = db.Prepare("SELECT winner_id FROM room_reports WHERE room_code = ?1");
    known.Bind(verdict.roomCode);
    // The first report for a room code stands; a later one is not compared with it, even if it
    // names another winner.
    if (known.Step()) {
        known.Reset();
        return ApiReply::Ok("Room report already recorded", data);
    }
    Statement& issued = db.Prepare("SELECT 1 FROM race_requests WHERE room_code = ?1");
    issued.Bind(verdict.roomCode);
    // Nothing is stored for an unknown code, so the same report can still be recorded once the
    // code has been issued.
    if (!issued.Step()) return ApiReply::Ok("Unknown room code; the report is ignored", data);
    issued.Reset();
    // One reading serves as both the time of receipt and the settlement time.
    const std::int64_t now = ctx.clock.Now();
    db.Prepare(
          "INSERT INTO room_reports (room_code, room_id, player_a, player_b, winner_id, "
          "decided_by, report, received_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .Bind(verdict.roomCode, verdict.roomId, verdict.playerA, verdict.playerB, verdict.winnerId,
              verdict.decidedBy, text, now)
        .Run();
    // Without a race for this code, the report is still stored and committed.
    if (const std::optional<RaceRecord> race = RaceRecord::ByRoomCode(tx, verdict.roomCode)) {
        if (race->IsFinal()) {
            // No money moves once a race is final. The mark is set when the room disagrees, for
            // example when it names a winner for a race already refunded as CANCELLED.
            if (race->state != "COMPLETED" || race->winnerId != verdict.winnerId)
                RaceSettlement::MarkForReview(tx, *race,
                                              "the room report came after another result");
        } else {
            // The mark does not end the matter: Settle still runs and may decide by the players'
            // reports or the clock.
            if (!settlement.RoomReportCounts(*race) && race->Started())
                RaceSettlement::MarkForReview(tx, *race, "the room report does not fit the race");
            settlement.Settle(tx, *race, now);
        }
    }
    // A crash before this point loses both the report and the settlement, so a resend does the
    // whole work again.
    tx.Commit();
    return ApiReply::Ok("Room report recorded", data);
}

}  // namespace KorvaneServer
