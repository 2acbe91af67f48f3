/*
 * Saves log text and race activity sent by logged-in clients as rows of client_logs. Both handlers
 * read their fields from the form and end in Store, which redacts the body and commits one row in
 * its own transaction. The kind column tells the two sorts of rows apart.
 */
#include "server/content/LogService.h"

#include "server/core/Clock.h"
#include "server/core/Redaction.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"

namespace KorvaneServer {

void LogService::Register(ApiRouter& router) {
    router.AfterAuth("add_log",
                     [this](const ApiRequest& f, const Caller& c) { return AddLog(f, c); });
    router.AfterAuth("update_race_activity_json",
                     [this](const ApiRequest& f, const Caller& c) { return RaceActivity(f, c); });
}

void LogService::Store(const Caller& caller, const char* kind, const std::string& roomCode,
                       const std::string& body) {
    Transaction tx(ctx.db);
    tx.Db()
        .Prepare(
            "INSERT INTO client_logs (user_id, kind, room_code, body, created_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(caller.userId, kind, roomCode, RedactSecrets(body), ctx.clock.Now())
        .Run();
    tx.Commit();
}

ApiReply LogService::AddLog(const ApiRequest& form, const Caller& caller) {
    Store(caller, "LOG", "", form.Text("message", MAX_LOG_LENGTH));
    return ApiReply::Ok("Log saved", nlohmann::json::object());
}

ApiReply LogService::RaceActivity(const ApiRequest& form, const Caller& caller) {
    const std::string roomCode = form.Text("room_code", 64);
    const std::string activity = form.Text("activity_json", MAX_LOG_LENGTH);
    // Parsing reports failure through a discarded value and not an exception, so bad JSON and
    // valid non-objects such as [1] get the same input error, before anything is stored.
    const nlohmann::json parsed = nlohmann::json::parse(activity, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw InputError("activity_json must be a JSON object");
    }
    // The parsed object is written out again, compact and with sorted keys, so the stored text can
    // differ from what was sent. The replace handler substitutes invalid UTF-8 where the default
    // would throw.
    Store(caller, "RACE_ACTIVITY", roomCode,
          parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return ApiReply::Ok("Race activity saved", nlohmann::json::object());
}

}  // namespace KorvaneServer
