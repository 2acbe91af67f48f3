#pragma once

#include "server/Server.h"
#include "server/testing/ApiClient.h"
#include "tests/server/LedgerTotals.h"
#include "tests/server/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace KorvaneServer::Testing {

// An in-process server with --dev on a free loopback port, a temporary database and a client
// that pins the test certificate. Settings for a test go in `settings` before SetUp runs, or
// through Restart().
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts a fresh server over the same database with extra settings.
    void Restart(const nlohmann::json& extraSettings);
    ApiClient& Api() { return *api; }
    std::unique_ptr<ApiClient> NewClient() const;
    std::string DbPath() const { return folder->Path() + "/server.db"; }
    int Port() const { return port; }
    /// The running server's settings (the development gateway secret signs test reports).
    const ServerConfig& Config() const { return server->Config(); }

    /// A signed-up, verified player with a unique phone number.
    ApiClient::Player NewPlayer(const std::string& referralCode = "");
    /// Moves the server clock forward and applies due time-outs.
    void Advance(std::int64_t seconds);
    /// Asserts the ledger invariant for `player`.
    void ExpectLedgerConsistent(const ApiClient::Player& player);
    /// usable_balance of `player` in paise.
    std::int64_t UsablePaise(const ApiClient::Player& player);
    std::int64_t WinningPaise(const ApiClient::Player& player);

    /// Runs one race between two players to its end; reports are "Y", "N" or "" (silent).
    std::string PlayRace(const ApiClient::Player& a, const ApiClient::Player& b, int bettingId,
                         const std::string& reportA, const std::string& reportB);

    /// A room report as the room service writes it, sent now (`winner` 0: none).
    static nlohmann::json RoomReport(const std::string& roomCode, std::int64_t playerA,
                                     std::int64_t playerB, std::int64_t winner,
                                     const std::string& decidedBy);
    /// Posts `report` signed with `secret` (the server's own when empty).
    ApiClient::Reply PostRoomReport(const nlohmann::json& report, const std::string& secret = "");
    const std::string& RoomSecret() const { return Config().roomServiceSecret; }

    nlohmann::json settings = nlohmann::json::object();

private:
    void StartServer();

    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<Server> server;
    std::unique_ptr<ApiClient> api;
    int port = -1;
    int nextPhone = 0;
};

}  // namespace KorvaneServer::Testing
