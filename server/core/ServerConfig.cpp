/*
 * Builds the server's settings from JSON layers and checks the result. Each layer is merged into
 * one document, and the typed fields are then read again from that document, so a later layer wins
 * over an earlier one. Defaults starts the chain, OverlayFile adds a file on top, and both go
 * through Overlay, which ends in Apply. Problems looks only at the typed fields, so it is meant to
 * be asked after the last layer.
 */
#include "server/core/ServerConfig.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace KorvaneServer {

// Texts of config/defaults.json and config/dev.json, embedded at build time.
extern const char* const EMBEDDED_DEFAULTS_JSON;
extern const char* const EMBEDDED_DEV_JSON;

namespace {

// Parses with exceptions on and comments in the JSON allowed. The check for an object sits inside
// the try, so its error also gets the origin in front, as in "config dev defaults: not a JSON
// object".
nlohmann::json ParseJson(const std::string& text, const std::string& origin) {
    try {
        nlohmann::json value = nlohmann::json::parse(text, nullptr, true, true);
        if (!value.is_object()) throw std::runtime_error("not a JSON object");
        return value;
    } catch (const std::exception& e) {
        throw std::runtime_error("config " + origin + ": " + e.what());
    }
}

template <typename T>
void Read(const nlohmann::json& from, const char* key, T& into) {
    // A missing key is no error: the field keeps the value it has, at first the initialiser in the
    // struct.
    if (!from.contains(key)) return;
    try {
        into = from.at(key).get<T>();
    } catch (const std::exception&) {
        // Replaces the library's message with one that names the setting, for example when a text
        // stands where a number is expected.
        throw std::runtime_error(std::string("config: setting ") + key + " has the wrong type");
    }
}

constexpr std::size_t MIN_SECRET_LENGTH = 32;

}  // namespace

ServerConfig ServerConfig::Defaults(bool dev) {
    ServerConfig config;
    config.Overlay(ParseJson(EMBEDDED_DEFAULTS_JSON, "defaults"));
    // Comes second so that development values replace built-in ones of the same name.
    if (dev) config.Overlay(ParseJson(EMBEDDED_DEV_JSON, "dev defaults"));
    return config;
}

// The layer must be a JSON object, because merge_patch lets any other value replace the whole
// document. Nested objects are merged member by member, arrays are replaced whole and a null
// removes its key: {"bonus":{"a":1}} under {"bonus":{"b":2}} gives both members.
void ServerConfig::Overlay(const nlohmann::json& layer) {
    if (merged.is_null()) merged = nlohmann::json::object();
    merged.merge_patch(layer);
    Apply();
}

void ServerConfig::OverlayFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("config " + path + ": cannot be read");
    std::stringstream text;
    // An empty file yields an empty text, which ParseJson refuses as invalid JSON.
    text << file.rdbuf();
    const nlohmann::json layer = ParseJson(text.str(), path);
    // Overrides are collected apart from the merged document, where file values can no longer be
    // told from defaults. Several files add up here, the later one winning, and after the first
    // file this is an object even if that file sets nothing.
    if (appConfigurationOverrides.is_null()) appConfigurationOverrides = nlohmann::json::object();
    if (layer.contains("appConfiguration") && layer.at("appConfiguration").is_object()) {
        appConfigurationOverrides.merge_patch(layer.at("appConfiguration"));
    }
    Overlay(layer);
}

// Reads from all layers merged, not just the newest. A new setting needs its field in the struct
// and a line here; without the line, its key in a file would have no effect.
void ServerConfig::Apply() {
    Read(merged, "applicationKey", applicationKey);
    Read(merged, "acceptedHashKeys", acceptedHashKeys);
    Read(merged, "gatewaySecret", gatewaySecret);
    Read(merged, "gatewayAppId", gatewayAppId);
    Read(merged, "minimumAppVersion", minimumAppVersion);
    Read(merged, "otpLifetimeSeconds", otpLifetimeSeconds);
    Read(merged, "otpMaxWrongTries", otpMaxWrongTries);
    Read(merged, "otpResendCooldownSeconds", otpResendCooldownSeconds);
    Read(merged, "otpMaxSendsPerHour", otpMaxSendsPerHour);
    Read(merged, "otpLockoutWrongTries", otpLockoutWrongTries);
    Read(merged, "otpLockoutSeconds", otpLockoutSeconds);
    Read(merged, "addressRequestsPerMinute", addressRequestsPerMinute);
    Read(merged, "loginKeyIdleSeconds", loginKeyIdleSeconds);
    Read(merged, "tlsHandshakeSeconds", tlsHandshakeSeconds);
    Read(merged, "requestReadSeconds", requestReadSeconds);
    Read(merged, "maxConnections", maxConnections);
    Read(merged, "raceHeartbeatTimeoutSeconds", raceHeartbeatTimeoutSeconds);
    Read(merged, "matchmakingRecordLifetimeSeconds", matchmakingRecordLifetimeSeconds);
    Read(merged, "privateRoomLifetimeSeconds", privateRoomLifetimeSeconds);
    Read(merged, "sweepIntervalSeconds", sweepIntervalSeconds);
    Read(merged, "depositMinPaise", depositMinPaise);
    Read(merged, "depositMaxPaise", depositMaxPaise);
    Read(merged, "referralBonusPaise", referralBonusPaise);
    Read(merged, "historyPageSize", historyPageSize);
    Read(merged, "timezoneOffsetMinutes", timezoneOffsetMinutes);
    Read(merged, "threads", threads);
    Read(merged, "keepAliveSeconds", keepAliveSeconds);
    Read(merged, "maxOutboxMessages", maxOutboxMessages);
    Read(merged, "crashDuringSettlement", crashDuringSettlement);
    Read(merged, "roomServiceSecret", roomServiceSecret);
    Read(merged, "joinTicketLifetimeSeconds", joinTicketLifetimeSeconds);
    Read(merged, "raceSettlementSeconds", raceSettlementSeconds);
    Read(merged, "roomReportMaxAgeSeconds", roomReportMaxAgeSeconds);
    Read(merged, "roadBlockLength", roadBlockLength);
    Read(merged, "fastestVehicleKmh", fastestVehicleKmh);
    // These parts are kept as JSON and are not checked for their type here; an absent one becomes
    // an empty object or array.
    gateway = merged.value("gateway", nlohmann::json::object());
    appConfiguration = merged.value("appConfiguration", nlohmann::json::object());
    entryAmounts = merged.value("entryAmounts", nlohmann::json::array());
    bonus = merged.value("bonus", nlohmann::json::object());
    content = merged.value("content", nlohmann::json::object());
}

// Collects every complaint instead of stopping at the first, so one start attempt shows them all.
// Each piece ends in "; ", and an empty result means that no check failed.
std::string ServerConfig::Problems() const {
    std::string problems;
    if (applicationKey.empty()) problems += "applicationKey is not set; ";
    if (gatewaySecret.empty()) problems += "gatewaySecret is not set; ";
    if (acceptedHashKeys.empty()) problems += "acceptedHashKeys is not set; ";
    if (otpLifetimeSeconds <= 0 || otpMaxWrongTries <= 0 || raceHeartbeatTimeoutSeconds <= 0 ||
        otpMaxSendsPerHour <= 0 || otpLockoutWrongTries <= 0 || otpLockoutSeconds <= 0 ||
        addressRequestsPerMinute <= 0 || loginKeyIdleSeconds <= 0 || tlsHandshakeSeconds <= 0 ||
        requestReadSeconds <= 0 || maxConnections <= 0) {
        problems += "time-outs and tries must be positive; ";
    }
    // An empty secret passes here; only one that is set must have the minimum length, counted in
    // bytes.
    if (!roomServiceSecret.empty() && roomServiceSecret.size() < MIN_SECRET_LENGTH)
        problems += "roomServiceSecret is shorter than 32 characters; ";
    if (joinTicketLifetimeSeconds <= 0 || raceSettlementSeconds <= 0 ||
        roomReportMaxAgeSeconds <= 0 || roadBlockLength <= 0 || fastestVehicleKmh <= 0) {
        problems += "ticket, settlement and race limits must be positive; ";
    }
    if (historyPageSize <= 0 || threads < 2 || sweepIntervalSeconds <= 0)
        problems += "historyPageSize and threads too small; ";
    return problems;
}

}  // namespace KorvaneServer
