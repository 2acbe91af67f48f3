#pragma once
// The client's server operations against the real reference server: an in-process
// korvane-server in development mode on a free loopback port over a temporary database, its
// certificate pinned in the build settings, one APIManager as the game has it, and a raw API
// client for what the player's own client never does (the development outbox, the gateway
// simulator, the opponent of a race).
#include "api/records/JsonRecord.h"
#include "server/Server.h"
#include "server/testing/ApiClient.h"
#include "tests/src/api/ApiTestFixture.h"
#include "tests/src/api/RecordShape.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Korvane::Tests {

class ServerContract : public ApiTest {
protected:
    using Raw = KorvaneServer::Testing::ApiClient;
    using Start = std::function<void(APIManager&, APIManager::Callback, APIManager::Callback)>;

    void SetUp() override;
    void TearDown() override;

    /// Runs one operation to its end; the reply text, or a failure and nothing.
    std::optional<std::string> Call(const Start& start);

    /// Decodes a reply with the client's record and fails the test, naming each key, when the
    /// reply does not have the record's shape or its status is not 1.
    template <JsonRecordType T>
    T Read(const std::optional<std::string>& reply, const std::set<std::string>& mayBeAbsent = {}) {
        // After a reported failure the payload is still there, empty, so a test reads on.
        T empty{};
        empty.Data.emplace();
        if (!reply) {
            ADD_FAILURE() << "the operation failed";
            return empty;
        }
        std::optional<T> record = ReadRecord<T>(*reply);
        if (!record) {
            ADD_FAILURE() << "no record from " << *reply;
            return empty;
        }
        RecordShape shape{mayBeAbsent, {}};
        shape.Check<T>(nlohmann::json::parse(*reply, nullptr, false));
        for (const std::string& problem : shape.problems)
            ADD_FAILURE() << problem << " in " << *reply;
        EXPECT_EQ(record->Status, 1) << *reply;
        if (!record->Data) record->Data = empty.Data;
        return *record;
    }

    /// Signs a new player up through the client's own screens' operations and stores the
    /// profile the verification returns, as the OTP popup does; the player's user id.
    std::int64_t SignUpThroughTheClient(const std::string& phone, const std::string& playerName);
    /// A player made without the client (an opponent), with money on the wallet.
    Raw::Player Opponent(const std::string& phone, const std::string& rupees);
    Raw& Server() { return *raw; }

    /// Settings laid over the server's own before SetUp starts it.
    nlohmann::json settings = nlohmann::json::object();

private:
    std::unique_ptr<KorvaneServer::Server> server;
    std::unique_ptr<Raw> raw;
};

}  // namespace Korvane::Tests
