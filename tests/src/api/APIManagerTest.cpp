/*
 * Runs each API operation from one table and checks it against the row that describes it. A row
 * holds a call with sample arguments and the expected path, verb, field names, log line and number
 * of analytics events. The fixture registers a reply for each path, then a test walks the table,
 * starts the call on a shared manager and pumps until a callback has fired. The same table serves
 * three settings: the normal server, the staging server, and a pinned key that does not match.
 * Build settings have to be in place before the manager is first requested.
 */
#include "tests/src/api/ApiTestFixture.h"

#include "core/GameEnums.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace Korvane::Tests {
namespace {

using Callback = APIManager::Callback;
using Names = std::vector<std::string>;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// The tail that the sign-up, code check and auto login forms share, in the order in which it is
// sent. Changing a name or the order here changes the expectation for all three.
const Names DEVICE_REST{"device_name",      "device_model",   "os_version",   "app_version",
                        "device_unique_id", "processor_type", "system_memory"};

// Takes the first list by value, so it can be extended and returned without touching the caller's
// list.
Names Join(Names first, const Names& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

/// One row of the routing table as the server sees it.
struct OperationCase {
    // Shown as the trace when a check fails, so that the failing row can be told from the others.
    const char* name;
    // Makes the call with sample arguments and passes both callbacks on. A row that dropped one
    // could leave the test pumping until it times out.
    std::function<void(APIManager&, Callback, Callback)> start;
    std::string path;  ///< below the server base
    const char* verb;
    // Only names are listed, not values. A name may occur twice: the auto login form has
    // app_version in its own part and again in the device part.
    Names fields;             ///< names in order
    std::string successLine;  ///< logged on success; empty: none
    bool lineWithReply;       ///< the reply text follows the line directly
    int analyticsEvents;      ///< named after the endpoint: request + result, result, none
};

// Builds the routing table afresh on each call. To read a row, take GetFAQ: it posts one field,
// page, to /beforeauth/get_faqs, logs "FAQ Success!" with the reply directly behind it, and leaves
// two events named get_faqs. GetSupport is the one GET; it has no fields, no log line and a single
// event. A new operation needs a row here and a higher count in the test that checks the table's
// size.
std::vector<OperationCase> Operations() {
    // Creating and removing a match making record send the same fields in the same order, so both
    // rows use this list.
    const Names matchMaking{"auth_key", "room_code", "betting_amount_id",
                            "mode",     "track",     "vehicle_type"};
    // clang-format off
    return {
        {"SignUp", [](APIManager& m, Callback s, Callback f) { m.SignUp({"Asha Rao", "Fast Rider 7", "9876543210", "a@b.in", "REF1"}, s, f); },
         "/beforeauth/signup", "POST", Join({"fullname", "player_name", "email", "phone", "referral_code", "device_type", "device_token"}, DEVICE_REST),
         "SignUp  Success!", false, 2},
        {"LoginWithExistingUser", [](APIManager& m, Callback s, Callback f) { m.LoginWithExistingUser("9876543210", s, f); },
         "/beforeauth/login", "POST", {"phone", "device_type", "app_version"}, "LoginWithExistingUser  Success!", false, 2},
        {"VerifyOTP", [](APIManager& m, Callback s, Callback f) { m.VerifyOTP("4321", s, f); },
         "/beforeauth/verify_otp", "POST", Join({"phone", "otp", "device_type", "device_token"}, DEVICE_REST), "VerifyOTP  Success!", false, 2},
        {"ResendOTP", [](APIManager& m, Callback s, Callback f) { m.ResendOTP("9876543210", s, f); },
         "/beforeauth/resend_otp", "POST", {"phone"}, "ResendOTP  Success!", false, 2},
        {"GetFAQ", [](APIManager& m, Callback s, Callback f) { m.GetFAQ(2, s, f); },
         "/beforeauth/get_faqs", "POST", {"page"}, "FAQ Success!", true, 2},
        {"GetCMS", [](APIManager& m, Callback s, Callback f) { m.GetCMS("GAME_RULES", s, f); },
         "/beforeauth/get_cms_page", "POST", {"page_code"}, "GetCMSPage Success!", true, 2},
        {"GetSupport", [](APIManager& m, Callback s, Callback f) { m.GetSupport(s, f); },
         "/beforeauth/get_support_details", "GET", {}, "", false, 1},
        {"GetAppConfiguration", [](APIManager& m, Callback s, Callback f) { m.GetAppConfiguration(s, f); },
         "/beforeauth/get_app_configuration_variables", "POST", {"application_key", "hash_key", "summary_key", "bundle_id", "device_type", "app_version"}, "", false, 1},
        {"LogOutExistingUser", [](APIManager& m, Callback s, Callback f) { m.LogOutExistingUser(s, f); },
         "/afterauth/logout", "POST", {"auth_key"}, "Logout Success!", false, 2},
        {"AutoLoginExistingUser", [](APIManager& m, Callback s, Callback f) { m.AutoLoginExistingUser(s, f); },
         "/afterauth/auto_login", "POST", Join({"auth_key", "device_type", "app_version"}, DEVICE_REST), "Auto Login Success!", false, 2},
        {"GetProfile", [](APIManager& m, Callback s, Callback f) { m.GetProfile(s, f); },
         "/afterauth/get_profile", "POST", {"auth_key"}, "Get Profile Success!", false, 2},
        {"UpdateProfile", [](APIManager& m, Callback s, Callback f) { m.UpdateProfile(s, f); },
         "/afterauth/update_profile", "POST", {"auth_key", "fullname"}, "Update Profile Success!", false, 2},
        {"GetBettingAmount", [](APIManager& m, Callback s, Callback f) { m.GetBettingAmount(s, f); },
         "/afterauth/get_betting_amounts", "POST", {"auth_key", "vehicle_type"}, "Get Betting Amount Success!", false, 1},
        {"GetUserBalance", [](APIManager& m, Callback s, Callback f) { m.GetUserBalance(s, f); },
         "/afterauth/get_current_balance", "POST", {"auth_key"}, "", false, 2},
        {"GetGameleaderboard", [](APIManager& m, Callback s, Callback f) { m.GetGameleaderboard(LeaderboardFilter::TOP_WINNING, 0, 1, 10, s, f); },
         "/afterauth/get_leaderboards", "POST", {"auth_key", "filter", "prev_rank", "page", "page_size"}, "GameLeaderboard Success!", false, 2},
        {"GetBounsleaderboard", [](APIManager& m, Callback s, Callback f) { m.GetBounsleaderboard(LeaderboardFilter::WEEKLY, s, f); },
         "/afterauth/get_winners", "POST", {"auth_key", "filter"}, "", false, 2},
        {"CreatePrivateRoom", [](APIManager& m, Callback s, Callback f) { m.CreatePrivateRoom("room-1", s, f); },
         "/afterauth/create_private_room", "POST", {"auth_key", "room_code", "mode", "track", "vehicle_type", "betting_amount_id"}, "Create Private Room Success!", true, 2},
        {"CheckPrivateRoom", [](APIManager& m, Callback s, Callback f) { m.CheckPrivateRoom("PR42", s, f); },
         "/afterauth/check_private_room", "POST", {"auth_key", "private_room_code"}, "Check Private Room Success!", false, 2},
        {"GetWalletHistory", [](APIManager& m, Callback s, Callback f) { m.GetWalletHistory(1, s, f); },
         "/afterauth/wallet_history", "POST", {"auth_key", "page"}, "Wallet History Success!", false, 2},
        {"GetWithdrawalHistory", [](APIManager& m, Callback s, Callback f) { m.GetWithdrawalHistory(1, s, f); },
         "/afterauth/get_withdrawal_history", "POST", {"auth_key", "page"}, "", false, 2},
        {"GetRaceHistory", [](APIManager& m, Callback s, Callback f) { m.GetRaceHistory(2, s, f); },
         "/afterauth/get_race_history", "POST", {"auth_key", "page"}, "Race History Success!", false, 2},
        {"GetBonusMilestone", [](APIManager& m, Callback s, Callback f) { m.GetBonusMilestone(s, f); },
         "/afterauth/get_bonus_milestones", "POST", {"auth_key"}, "Get Bonus Milestone Success!", false, 2},
        {"WithdrawRequest", [](APIManager& m, Callback s, Callback f) { m.WithdrawRequest(WithdrawRequestType::UPI, "250", "me@upi", "", "", s, f); },
         "/afterauth/add_withdrawal_request", "POST", {"auth_key", "amount", "transaction_payment_mode", "upi_id"}, "Withdraw request Success!", false, 2},
        {"SendEmailVerificationCode", [](APIManager& m, Callback s, Callback f) { m.SendEmailVerificationCode(s, f); },
         "/afterauth/send_email_verificatio_code", "POST", {"auth_key", "email"}, "Send Email Verification Success!", false, 2},
        {"VerifyEmailOTP", [](APIManager& m, Callback s, Callback f) { m.VerifyEmailOTP("8765", s, f); },
         "/afterauth/verify_email", "POST", {"auth_key", "email", "otp"}, "Email Verified!", false, 2},
        {"GetReferralBonusHistory", [](APIManager& m, Callback s, Callback f) { m.GetReferralBonusHistory(1, s, f); },
         "/afterauth/get_referee_game_bonus_history", "POST", {"auth_key", "page"}, "Get Referral Bonus History Success!", false, 2},
        {"AddLog", [](APIManager& m, Callback s, Callback f) { m.AddLog("hello", s, f); },
         "/afterauth/add_log", "POST", {"auth_key", "message"}, "AddLog Success!", false, 0},
        {"CreateMatchMakingRecord", [](APIManager& m, Callback s, Callback f) { m.CreateMatchMakingRecord("room-1", 3, "TargetSet", "City", "Car", s, f); },
         "/afterauth/create_match_making_record", "POST", matchMaking, "Create Match Making Record Success!", false, 0},
        {"RemoveMatchMakingRecord", [](APIManager& m, Callback s, Callback f) { m.RemoveMatchMakingRecord("room-1", 3, "TargetSet", "City", "Car", s, f); },
         "/afterauth/remove_match_making_record", "POST", matchMaking, "Remove Match Making Record Success!", false, 0},
        {"GetMatchmakingRecords", [](APIManager& m, Callback s, Callback f) { m.GetMatchmakingRecords(s, f); },
         "/afterauth/get_match_making_records", "POST", {"auth_key"}, "Get Matchmaking Records Success!", false, 0},
        {"RequestForRace", [](APIManager& m, Callback s, Callback f) { m.RequestForRace(s, f); },
         "/afterauth/request_race", "POST", {"auth_key", "betting_amount_id"}, "RequestForRace Success!", false, 2},
        {"CreateRace", [](APIManager& m, Callback s, Callback f) { m.CreateRace("Public", "77", "urc-1", 3, s, f); },
         "/afterauth/create_race_record", "POST", {"auth_key", "opponent_id", "room_code", "race_type", "betting_amount_id", "mode", "track", "vehicle_type", "vehicle_model"}, "Create Race Success!", true, 2},
        {"StartRace", [](APIManager& m, Callback s, Callback f) { m.StartRace("urc-1", s, f); },
         "/afterauth/start_race", "POST", {"auth_key", "room_code"}, "Start Race Success!", false, 2},
        {"UpdateRaceTimer", [](APIManager& m, Callback s, Callback f) { m.UpdateRaceTimer("urc-1", s, f); },
         "/afterauth/update_race_timer", "POST", {"auth_key", "room_code"}, "Update Race Timer Success!", false, 2},
        {"EndRace", [](APIManager& m, Callback s, Callback f) { m.EndRace("urc-1", "Y", "Finished first", s, f); },
         "/afterauth/end_race", "POST", {"auth_key", "room_code", "winning_status", "end_reason"}, "End Race Success!", false, 2},
        {"RaceLog", [](APIManager& m, Callback s, Callback f) { m.RaceLog("urc-1", R"({"activity":"Join Race","message":"Asha"})", s, f); },
         "/afterauth/update_race_activity_json", "POST", {"auth_key", "room_code", "activity_json"}, "Race Log Success!", false, 0},
        {"CreatePaymentToken", [](APIManager& m, Callback s, Callback f) { m.CreatePaymentToken("100", s, f); },
         "/afterauth/create_payment_token", "POST", {"auth_key", "amount"}, "Create Payment Token Success!", true, 0},
        {"UpdatePaymentStatus", [](APIManager& m, Callback s, Callback f) { m.UpdatePaymentStatus("ord-1", "100", "ref", "SUCCESS", "UPI", "ok", "t", "sig", s, f); },
         "/afterauth/update_payment_status", "POST", {"auth_key", "orderId", "orderAmount", "referenceId", "txStatus", "paymentMode", "txMsg", "txTime", "signature"}, "Update Payment Status Success!", true, 0},
    };
    // clang-format on
}

// Gives the last part of a path, which is also the event name: "/beforeauth/get_faqs" becomes
// "get_faqs". For a path without a slash, npos + 1 wraps to 0 and the whole string comes back.
std::string Endpoint(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Keeps the order and any repeated names, both of which the table comparison depends on; a map or
// set would lose them.
Names FieldNames(const support::HttpsFake::Request& request) {
    Names names;
    for (const auto& field : request.fields)
        names.push_back(field.first);
    return names;
}

// Adds the replies for the whole table and a lookup of a recorded request by its path.
class APIManagerOperations : public ApiTest {
protected:
    // Registers a 200 reply for each row, under an optional prefix such as the staging path. Each
    // body names its own path, for example {"status":1,"path":"/beforeauth/login"}, so a reply
    // that went to the wrong operation can be told apart in the log checks that include the reply
    // text.
    void ServeEveryOperation(const std::string& prefix = "") {
        for (const OperationCase& c : Operations())
            fake.SetReply(prefix + c.path, 200, R"({"status":1,"path":")" + c.path + R"("})");
        // Set again after the loop with a plain body, because other operations post their remote
        // log lines to this path too.
        fake.SetReply(prefix + "/afterauth/add_log", 200, R"({"status":1})");
    }
    /// The request that reached `path` (the operation may have sent a remote log line too).
    std::optional<support::HttpsFake::Request> Seen(const std::string& path) const {
        // Returns a copy of the first match, so the result stays valid when the recorded requests
        // are cleared. Without a match it is empty, and the caller has to check that before
        // reading it.
        for (const auto& request : fake.Requests())
            if (request.path == path) return request;
        return std::nullopt;
    }
};

TEST_F(APIManagerOperations, EveryOperationPostsItsFieldsInOrderToItsAddress) {
    // Set before any operation starts, so that the forms carry a known key whose value can be
    // compared and not just its name.
    GameConstants::AuthKey = "stored-login-key";
    ServeEveryOperation();
    APIManager& manager = Manager();
    const auto operations = Operations();
    // Catches a row that was dropped or added by accident, which the loop alone would not notice.
    ASSERT_EQ(operations.size(), 38u);
    for (const OperationCase& c : operations) {
        SCOPED_TRACE(c.name);
        // Requests and log lines are cleared for each row, so a match below can only come from
        // this operation.
        fake.ClearRequests();
        logs->Clear();
        // Events are not cleared between rows, so the number before the call is kept and the
        // difference is compared afterwards.
        const size_t eventsBefore = Events(Endpoint(c.path)).size();
        Outcome outcome;
        c.start(manager, outcome.OnSuccess(), outcome.OnFailed());
        // A timeout here ends the whole test, so the rows after it are not tried; the trace names
        // the one that hung.
        ASSERT_TRUE(Pump([&] { return outcome.Done(); }));
        // A callback can fire before everything around the operation is finished, so the work is
        // allowed to settle before requests, lines and events are counted.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(outcome.successes, 1) << outcome.text;
        EXPECT_EQ(outcome.failures, 0);

        const auto seen = Seen(c.path);
        // Has to hold before the optional is read in the checks that follow.
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->method, c.verb);
        // Compares element by element, so a missing, extra, repeated or moved field fails.
        EXPECT_THAT(FieldNames(*seen), ElementsAreArray(c.fields));
        // The test for empty comes first because GetSupport has no fields and index 0 would be out
        // of range. Operations without a login do not start with auth_key and skip the check.
        if (!c.fields.empty() && c.fields[0] == "auth_key") {
            EXPECT_EQ(seen->fields[0].second, "stored-login-key");
        }
        // The verb is a C string; wrapping the literal in std::string compares the text instead of
        // two pointers.
        if (c.verb == std::string("GET")) {
            EXPECT_EQ(seen->body, "");
        }
        // An empty line in the table means that no success line is expected, so nothing is
        // checked; it does not prove that the log is silent.
        if (!c.successLine.empty()) {
            EXPECT_TRUE(
                logs->Contains(c.lineWithReply ? c.successLine + outcome.text : c.successLine));
        }
        // Two for a request event and a result event, one for a result alone as with
        // GetBettingAmount, and none for rows such as AddLog or RaceLog.
        EXPECT_EQ(Events(Endpoint(c.path)).size() - eventsBefore,
                  static_cast<size_t>(c.analyticsEvents));
    }
}

TEST_F(APIManagerOperations, StagingSendsEveryOperationToTheStagingServer) {
    // Has to come before Manager() is called, so that the manager finds the setting when it is set
    // up.
    platform::BuildSettings::Set("useStaginAPI", true);
    // Replies exist only under the staging prefix, so an operation that went to the normal path
    // would not find the one meant for it.
    ServeEveryOperation(STAGING_PATH);
    APIManager& manager = Manager();
    // The choice shows in two places, the manager's own flag and the global one, and both have to
    // agree.
    EXPECT_TRUE(manager.useStaginAPI);
    EXPECT_TRUE(GameConstants::isStagingBuild);
    for (const OperationCase& c : Operations()) {
        SCOPED_TRACE(c.name);
        fake.ClearRequests();
        Outcome outcome;
        c.start(manager, outcome.OnSuccess(), outcome.OnFailed());
        ASSERT_TRUE(Pump([&] { return outcome.Done(); }));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(outcome.successes, 1) << outcome.text;
        // Looks at each recorded request and not just the operation's own, so remote log lines
        // have to go to staging too. rfind with position 0 matches only at the very start, which
        // makes it a prefix test.
        for (const auto& request : fake.Requests())
            EXPECT_EQ(request.path.rfind(STAGING_PATH, 0), 0u) << request.path;
    }
}

TEST_F(APIManagerOperations, AKeyThatIsNotPinnedFailsEveryOperationBeforeAnyByteIsSent) {
    // Replaces the pinned keys with a single one, 130 letters A, that the fake server's key does
    // not match. As above, it is set before the manager exists.
    platform::BuildSettings::Set("pinnedPublicKeys", {std::string(130, 'A')});
    // The replies are registered all the same, so a failure below cannot be put down to a missing
    // reply.
    ServeEveryOperation();
    APIManager& manager = Manager();
    for (const OperationCase& c : Operations()) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        c.start(manager, outcome.OnSuccess(), outcome.OnFailed());
        ASSERT_TRUE(Pump([&] { return outcome.Done(); }));
        // Exactly one failure and no success: a refused connection must not be reported twice or
        // leave the caller waiting, and it has to come with some text.
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_FALSE(outcome.text.empty());
    }
    // Requests are not cleared inside this loop, so the single check at the end covers all the
    // rows, and settling first gives a late request the time to show up.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(fake.Requests().empty());
}

}  // namespace
}  // namespace Korvane::Tests
