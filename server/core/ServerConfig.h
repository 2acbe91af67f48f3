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
    std::vector<std::string> acceptedHashKeys;  ///< empty: any hash_key is accepted
    std::string gatewaySecret;                  ///< HMAC-SHA256 key of payment reports
    std::string gatewayAppId;
    std::string minimumAppVersion;

    int otpLifetimeSeconds = 300;
    int otpMaxWrongTries = 5;
    int otpResendCooldownSeconds = 30;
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
