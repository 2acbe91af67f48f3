/*
 * Answers the app's request for its configuration variables. The request must first pass the
 * application key and the hash key checks; then the app_config rows are read, filtered by the
 * declared names and converted to their declared types. A malformed value in the table turns into
 * a default instead of failing the whole reply.
 */
#include "server/content/ConfigurationService.h"

#include "server/core/Crypto.h"
#include "server/core/ServerConfig.h"
#include "server/db/Database.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace KorvaneServer {
namespace {

enum class Kind { Integer, Real, Text };

// The declared type of each variable; values of other keys in the table are not answered.
const std::map<std::string, Kind, std::less<>>& Declared() {
    // Built once on first use and shared read-only afterwards. A variable added to the table stays
    // out of the reply until its name and type are listed here.
    static const std::map<std::string, Kind, std::less<>> kinds{
        {"RACE_MODE_TARGET_SET_ENABLED", Kind::Integer},
        {"RACE_MODE_TIME_EVENT_ENABLED", Kind::Integer},
        {"MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST", Kind::Integer},
        {"UPDATE_RACE_TIMER_AFTER_MINUTES", Kind::Integer},
        {"FAKE_APP_ONLINE_USERS_COUNT", Kind::Integer},
        {"APP_PAYMENT_GATEWAY_ENABLED", Kind::Integer},
        {"PG_DISABLED_MINIMUM_APP_VERSION", Kind::Real},
        {"RACE_RECENTER_COUNT_BREAKDOWN", Kind::Integer},
        {"RACES_COUNT_FOR_ENABLE_BIKE_MODE", Kind::Integer},
        {"CELEBRITY_SPLASH_SCREEN_ENABLED", Kind::Integer},
        {"CELEBRITY_SPLASH_SCREEN_FILE_URL", Kind::Text},
        {"MAX_ALLOWED_PING_LATENCY", Kind::Real},
        {"MAX_WAIT_TIME_FOR_OPPONENT_AFTER_GAME_START", Kind::Integer},
        {"WEB_SUPPORT_BASE_URL", Kind::Text},
        {"MATCH_MAKING_TIME", Kind::Integer},
    };
    return kinds;
}

// A value of the wrong JSON type falls back to 0, 0.0 or empty text. The quoted "5" and the
// literal true are not numbers, so both give 0 for an Integer.
nlohmann::json Convert(const nlohmann::json& value, Kind kind) {
    switch (kind) {
        case Kind::Integer:
            // Fractions are rounded, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            // Both branches have type int64, so the reply carries an integer and not a double.
            return value.is_number() ? static_cast<std::int64_t>(std::llround(value.get<double>()))
                                     : std::int64_t{0};
        case Kind::Real:
            return value.is_number() ? value.get<double>() : 0.0;
        case Kind::Text:
            return value.is_string() ? value.get<std::string>() : std::string();
    }
    return nullptr;
}

}  // namespace

void ConfigurationService::Register(ApiRouter& router) {
    router.BeforeAuth("get_app_configuration_variables",
                      [this](const ApiRequest& f) { return Variables(f); });
}

nlohmann::json ConfigurationService::ReadVariables(Transaction& tx) {
    // Starts as an object, so an empty table gives an empty object and not null. A declared
    // variable without a row is left out, not filled with a default.
    nlohmann::json variables = nlohmann::json::object();
    Statement& rows = tx.Db().Prepare("SELECT key, value FROM app_config");
    while (rows.Step()) {
        const std::string key = rows.Text(0);
        const auto declared = Declared().find(key);
        if (declared == Declared().end()) continue;
        // With exceptions switched off, bad JSON yields a discarded value, which is neither number
        // nor string, so Convert returns the default. A text value therefore has to be stored with
        // its JSON quotes.
        const nlohmann::json value = nlohmann::json::parse(rows.Text(1), nullptr, false);
        variables[key] = Convert(value, declared->second);
    }
    return variables;
}

ApiReply ConfigurationService::Variables(const ApiRequest& form) {
    const std::string applicationKey = form.OptionalText("application_key", 64);
    const std::string hashKey = form.OptionalText("hash_key", 128);
    const std::string summaryKey = form.OptionalText("summary_key", 1024);
    const std::string bundleId = form.OptionalText("bundle_id", 128);
    if (!Crypto::ConstantTimeEquals(applicationKey, ctx.config.applicationKey)) {
        return ApiReply::Fail(
            "This copy of the app is not genuine, please install it from the store",
            ApiReply::INSTALLATION_REFUSED);
    }
    const auto& accepted = ctx.config.acceptedHashKeys;
    // An empty list switches this check off; otherwise the hash key must equal one of the entries
    // exactly.
    if (!accepted.empty() &&
        std::find(accepted.begin(), accepted.end(), hashKey) == accepted.end()) {
        return ApiReply::Fail(
            "This installation is not recognised, please install the app from the store",
            ApiReply::INSTALLATION_REFUSED);
    }
    Transaction tx(ctx.db);
    nlohmann::json data = ReadVariables(tx);
    tx.Commit();
    // These three fields are handed back as received; the summary key and bundle id play no part
    // in the checks above.
    data["hash_key"] = hashKey;
    data["summary_key"] = summaryKey;
    data["bundle_id"] = bundleId;
    return ApiReply::Ok("App configuration", data);
}

}  // namespace KorvaneServer
