#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneServer {

// Every setting of the server: the built-in defaults (config/defaults.json), the development
// secrets with --dev (config/dev.json) and a --config file, laid over each other in that order.
struct ServerConfig {
    std::string applicationKey;
    std::vector<std::string> acceptedHashKeys;  ///< required outside --dev
    std::string gatewaySecret;                  ///< HMAC-SHA256 key of payment reports
    std::string gatewayAppId;
    std::string minimumAppVersion;
    /// HMAC-SHA256 key shared with the room service: it signs join tickets and room reports.
    std::string roomServiceSecret;

    int otpLifetimeSeconds = 300;
    int otpMaxWrongTries = 5;
    int otpResendCooldownSeconds = 30;
    int otpMaxSendsPerHour = 5;         ///< codes sent to one number or address
    int otpLockoutWrongTries = 10;      ///< wrong tries across codes that lock a target
    int otpLockoutSeconds = 86400;      ///< the window those tries are counted in
    int addressRequestsPerMinute = 60;  ///< before-login calls per client address
    int loginKeyIdleSeconds = 2592000;  ///< a login key unused this long is dead
    int tlsHandshakeSeconds = 5;        ///< a connection that has not finished TLS is dropped
    int requestReadSeconds = 5;         ///< a started request must arrive within this
    int maxConnections = 4096;          ///< open connections; more are closed at once
    int raceHeartbeatTimeoutSeconds = 180;
    int matchmakingRecordLifetimeSeconds = 600;
    int privateRoomLifetimeSeconds = 3600;
    int sweepIntervalSeconds = 5;  ///< wall-clock seconds between time-out sweeps
    std::int64_t depositMinPaise = 1000;
    std::int64_t depositMaxPaise = 1000000;
    std::int64_t referralBonusPaise = 100;
    int historyPageSize = 10;
    int timezoneOffsetMinutes = 330;  ///< where days, weeks and months of the leaderboards begin
    int threads = 64;                 ///< one per keep-alive connection in use
    int keepAliveSeconds = 5;         ///< an idle connection is closed after this
    int maxOutboxMessages = 1000;
    bool crashDuringSettlement = false;
    int joinTicketLifetimeSeconds = 900;  ///< a ticket takes, or takes back, a seat this long
    int raceSettlementSeconds = 180;      ///< after the first result, the wait for the rest
    int roomReportMaxAgeSeconds = 300;    ///< a signed room report older than this is refused
    double roadBlockLength = 100;         ///< units of road per block of race distance
    double fastestVehicleKmh = 110;       ///< no vehicle is faster (km/h, 1 unit = 1 m)

    nlohmann::json gateway;           ///< pass-through values of the payment token
    nlohmann::json appConfiguration;  ///< the client limits and switches, defaults included
    nlohmann::json appConfigurationOverrides;  ///< only what a --config file sets
    nlohmann::json entryAmounts;               ///< seeds of the entry table
    nlohmann::json bonus;                      ///< taglines and milestones
    nlohmann::json content;                    ///< support, pages, questions

    /// The built-in defaults, plus the development secrets when `dev` is set.
    static ServerConfig Defaults(bool dev);
    /// Lays a JSON object over the current settings. Throws std::runtime_error with a readable
    /// message on a broken file or a value of the wrong type.
    void Overlay(const nlohmann::json& layer);
    void OverlayFile(const std::string& path);
    /// Empty when the settings can serve; otherwise what is missing.
    std::string Problems() const;

private:
    nlohmann::json merged;  ///< all layers merged, the source of the typed fields
    void Apply();
};

}  // namespace KorvaneServer
