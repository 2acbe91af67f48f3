/*
 * Checks how API operations behave around the request itself: which callback fires and with what
 * text, what reaches the logs, analytics and the remote log, and which values go into the forms. A
 * test sets replies on the fake server, starts an operation on the manager, and pumps the
 * simulation until a callback has filled an Outcome. It then compares that outcome with the
 * requests, log lines and events recorded on the way. The login key, phone number and vehicle
 * choice are global state that the operations read, so a test has to set them before it starts the
 * operation.
 */
#include "tests/src/api/ApiTestFixture.h"

#include "core/GameEnums.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace Korvane::Tests {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Fields = support::HttpsFake::Fields;

// Adds a run-to-completion helper and a log search to the shared fixture, and resets the vehicle
// globals that a test may have changed.
class APIManagerBehaviour : public ApiTest {
protected:
    // The vehicle choice is global and outlives a test, so it goes back to its default values
    // before the base fixture is torn down.
    void TearDown() override {
        GameEnums::vehicleType = {};
        GameEnums::bikeType = {};
        ApiTest::TearDown();
    }

    /// Runs one operation to its callback.
    Outcome Run(
        const std::function<void(APIManager&, APIManager::Callback, APIManager::Callback)>& start) {
        // The callbacks write into this local object, so the operation has to be finished before
        // the function returns it.
        Outcome outcome;
        start(Manager(), outcome.OnSuccess(), outcome.OnFailed());
        // ASSERT macros need a function that returns void, so a timeout is only recorded here and
        // the caller still receives the outcome as far as it got.
        EXPECT_TRUE(Pump([&] { return outcome.Done(); }));
        EXPECT_TRUE(Settle());
        return outcome;
    }

    // Searches inside each line, so a secret in the middle of a long form string is found as well.
    bool AnyLogLineHas(std::string_view text) {
        for (const auto& line : logs->Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(APIManagerBehaviour, AnHttpErrorCallsOnFailedWithTheStatusLine) {
    // The body claims status 1, yet the HTTP code 500 decides, and the caller gets the error text
    // instead of the body.
    fake.SetReply("/beforeauth/get_faqs", 500, R"({"status":1,"message":"body"})");
    const Outcome outcome =
        Run([](APIManager& m, auto s, auto f) { m.GetFAQ(1, std::move(s), std::move(f)); });
    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_THAT(outcome.text, HasSubstr("500"));
    EXPECT_THAT(outcome.text, Not(HasSubstr("body")));
    const auto events = Events("get_faqs");
    // One event for the request and one for the result. The result event repeats exactly the text
    // that the callback received.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["failure"], outcome.text);
}

TEST_F(APIManagerBehaviour, AnyReplyBelow400IsASuccessWhateverItsStatusCode) {
    // A status of 0 inside the body is left for the caller to judge: with HTTP 200 the operation
    // counts as a success and hands the body over unchanged.
    const std::string body = R"({"status":0,"message":"no"})";
    fake.SetReply("/beforeauth/get_faqs", 200, body);
    const Outcome outcome =
        Run([](APIManager& m, auto s, auto f) { m.GetFAQ(1, std::move(s), std::move(f)); });
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(outcome.text, body);
    // The reply follows the log text directly, with no space between them.
    EXPECT_TRUE(logs->Contains("FAQ Success!" + body));
    EXPECT_EQ(Events("get_faqs").back()["success"], body);
}

TEST_F(APIManagerBehaviour, TwoOperationsInOneFrameEachCallOnlyTheirOwnCallbacks) {
    fake.SetReply("/beforeauth/get_faqs", 200, "faq reply");
    fake.SetReply("/beforeauth/get_cms_page", 404, "");
    APIManager& manager = Manager();
    Outcome faq, cms;
    // Both operations start before the first pump, so they are under way together. One gets 200
    // and the other 404, so a mixed-up callback would show in the counts of both outcomes.
    manager.GetFAQ(1, faq.OnSuccess(), faq.OnFailed());
    manager.GetCMS("GAME_RULES", cms.OnSuccess(), cms.OnFailed());
    ASSERT_TRUE(Pump([&] { return faq.Done() && cms.Done(); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(faq.successes, 1);
    EXPECT_EQ(faq.failures, 0);
    EXPECT_EQ(faq.text, "faq reply");
    EXPECT_EQ(cms.successes, 0);
    EXPECT_EQ(cms.failures, 1);
    EXPECT_THAT(cms.text, HasSubstr("404"));
}

// A missing login does not stop the request or drop the field: the form goes out with auth_key
// present and blank.
TEST_F(APIManagerBehaviour, AfterLoginOperationWithoutAStoredLoginPostsAnEmptyKey) {
    fake.SetReply("/afterauth/get_profile", 200, "{}");
    Run([](APIManager& m, auto s, auto f) { m.GetProfile(std::move(s), std::move(f)); });
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].fields, (Fields{{"auth_key", ""}}));
}

TEST_F(APIManagerBehaviour, ASecondManagerRemovesItselfAndTheFirstStaysInstance) {
    APIManager& first = Manager();
    platform::GameObject* second = NewObject("APIManager (2)");
    second->AddComponent<APIManager>();
    // One step is enough for the second manager to go. After it the pointer may be stale, so it is
    // only handed to Exists and not dereferenced.
    sim.Step();
    EXPECT_EQ(APIManager::Instance, &first);
    EXPECT_FALSE(platform::GameObject::Exists(second));
}

TEST_F(APIManagerBehaviour, WithoutATransportTheOperationFailsThroughOnFailed) {
    // The transport is removed before Run asks for the manager. The caller must still get its one
    // failure callback, with the fixed text, rather than wait forever.
    platform::HttpClient::SetCurrent(nullptr);
    const Outcome outcome =
        Run([](APIManager& m, auto s, auto f) { m.GetSupport(std::move(s), std::move(f)); });
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.text, APIManager::NO_TRANSPORT);
}

TEST_F(APIManagerBehaviour, SecretsAreBlankInLogsAnalyticsAndTheRemoteLog) {
    // VerifyOTP takes only the code as an argument; the phone number in its form comes from this
    // global.
    GameConstants::UserMobileNumber = "9876543210";
    fake.SetReply("/beforeauth/verify_otp", 200,
                  R"({"status":1,"data":{"auth_key":"fresh-server-key","phone":"9876543210"}})");
    Run([](APIManager& m, auto s, auto f) { m.VerifyOTP("482913", std::move(s), std::move(f)); });
    // Set only after the first operation, so the key in the server's reply and the stored key are
    // different strings and each can be looked for on its own.
    GameConstants::AuthKey = "stored-login-key";
    fake.SetReply("/afterauth/request_race", 200, R"({"status":1})");
    fake.SetReply("/afterauth/add_log", 200, R"({"status":1})");
    Run([](APIManager& m, auto s, auto f) { m.RequestForRace(std::move(s), std::move(f)); });

    // The phone number stays readable while the code is blanked: the & right after otp= shows that
    // the field is kept with an empty value.
    EXPECT_TRUE(logs->Contains("deserilizeData: phone=9876543210&otp=&device_type="));
    EXPECT_TRUE(logs->Contains("deserilizeData: auth_key=&betting_amount_id=1"));
    // The three values cover the three ways in: a code the player typed, a key in a reply, and a
    // key from storage.
    for (const char* secret : {"482913", "fresh-server-key", "stored-login-key"}) {
        EXPECT_FALSE(AnyLogLineHas(secret)) << secret;
        for (const auto& record : platform::AnalyticsLayer::Recorded())
            EXPECT_THAT(record.dump(), Not(HasSubstr(secret)));
    }
    const auto verify = Events("verify_otp");
    ASSERT_EQ(verify.size(), 2u);
    EXPECT_THAT(verify[0]["APIData"].get<std::string>(), HasSubstr("&otp=&"));
    // Replies are blanked as well as forms, here within the JSON text of the result event.
    EXPECT_THAT(verify[1]["success"].get<std::string>(), HasSubstr(R"("auth_key":"")"));

    // The request itself carries the key; the remote log line about it does not.
    std::string remoteLog, requestKey;
    // Picks the two requests out by path, since the race request and the log line about it both
    // reach the server.
    for (const auto& request : fake.Requests()) {
        if (request.path == "/afterauth/add_log") remoteLog = request.Field("message");
        if (request.path == "/afterauth/request_race") requestKey = request.Field("auth_key");
    }
    EXPECT_EQ(requestKey, "stored-login-key");
    EXPECT_EQ(remoteLog, "REQUEST RACE: auth_key=&betting_amount_id=1");
}

TEST_F(APIManagerBehaviour, WithoutATrackerNoEventIsSentAndTheOperationStillCompletes) {
    fake.SetReply("/beforeauth/get_faqs", 200, "{}");
    Outcome outcome;
    // Passing false gives a manager without a tracker; events are then skipped, but the success
    // callback still has to come.
    Manager(false).GetFAQ(1, outcome.OnSuccess(), outcome.OnFailed());
    ASSERT_TRUE(Pump([&] { return outcome.Done(); }));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(platform::AnalyticsLayer::Recorded().empty());
}

TEST_F(APIManagerBehaviour, ACallbackThatThrowsEndsOnlyItsOwnTask) {
    fake.SetReply("/beforeauth/get_faqs", 200, "{}");
    APIManager& manager = Manager();
    bool threw = false;
    // No failure callback is passed here. The flag is set before the throw, since it is the only
    // sign for the pump below that the callback ran.
    manager.GetFAQ(1, [&](std::string_view) {
        threw = true;
        throw std::runtime_error("screen broke");
    });
    ASSERT_TRUE(Pump([&] { return threw; }));
    // A later operation must still complete, and the exception's text must have reached the log.
    const Outcome next =
        Run([](APIManager& m, auto s, auto f) { m.GetFAQ(2, std::move(s), std::move(f)); });
    EXPECT_EQ(next.successes, 1);
    EXPECT_TRUE(AnyLogLineHas("screen broke"));
}

TEST_F(APIManagerBehaviour, FailureLoggingFollowsTheOperation) {
    GameConstants::AuthKey = "stored-login-key";
    // Three operations fail with different bodies, because each logs a failure in its own way:
    // address, body and error text, or the body alone, or nothing.
    fake.SetReply("/afterauth/auto_login", 503, "auto login body");
    fake.SetReply("/afterauth/get_withdrawal_history", 500, "withdrawal body");
    fake.SetReply("/beforeauth/get_app_configuration_variables", 500, "configuration body");

    Run([](APIManager& m, auto s, auto f) { m.AutoLoginExistingUser(std::move(s), std::move(f)); });
    EXPECT_TRUE(logs->Contains("After : " + fake.BaseUrl() + "/afterauth/auto_login"));
    const auto lines = logs->Lines();
    // Guards size() - 2, which would wrap around to a huge index with fewer than two lines. The
    // body is the last line but one, the error text the last.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].text, "auto login body");
    EXPECT_THAT(lines.back().text, HasSubstr("503"));

    // Cleared so that the checks below see only the lines of the next operation.
    logs->Clear();
    Run([](APIManager& m, auto s, auto f) {
        m.GetWithdrawalHistory(1, std::move(s), std::move(f));
    });
    EXPECT_TRUE(logs->Contains("withdrawal body"));
    EXPECT_FALSE(logs->Contains("500"));

    logs->Clear();
    const Outcome configuration = Run(
        [](APIManager& m, auto s, auto f) { m.GetAppConfiguration(std::move(s), std::move(f)); });
    // The failure is missing only from the log; the caller is still told.
    EXPECT_EQ(configuration.failures, 1);
    EXPECT_TRUE(logs->Lines().empty());
}

TEST_F(APIManagerBehaviour, FormsCarryTheValuesTheirCallersMeant) {
    fake.SetReply("/beforeauth/signup", 200, "{}");
    fake.SetReply("/afterauth/add_withdrawal_request", 200, "{}");
    fake.SetReply("/afterauth/create_race_record", 200, "{}");
    fake.SetReply("/afterauth/add_log", 200, "{}");
    fake.SetReply("/afterauth/auto_login", 200, "{}");
    fake.SetReply("/beforeauth/get_app_configuration_variables", 200, "{}");
    // CreateRace is not given a vehicle, it reads these two globals. TearDown resets them.
    GameEnums::vehicleType = VehicleType::Bike;
    GameEnums::bikeType = BikeType::Ducati;

    Run([](APIManager& m, auto s, auto f) {
        // The player name holds a space, a tab, a no-break space (C2 A0 in UTF-8) and a trailing
        // space, all of which are removed: "FastRider7". The literal is split before the 7 because
        // a hex escape takes every hex digit that follows, so \xA07 would be read as one escape.
        m.SignUp({"Asha Rao",
                  " Fast\tRider\xC2\xA0"
                  "7 ",
                  "98", "a@b.in", ""},
                 s, f);
    });
    Run([](APIManager& m, auto s, auto f) {
        // A UPI id is passed along with BANK on purpose; it must not show up in the form.
        m.WithdrawRequest(WithdrawRequestType::BANK, "500", "ignored@upi", "001122", "IFSC0001", s,
                          f);
    });
    Run([](APIManager& m, auto s, auto f) { m.CreateRace("", "", "urc-9", 4, s, f); });
    Run([](APIManager& m, auto s, auto f) { m.AutoLoginExistingUser(s, f); });
    Run([](APIManager& m, auto s, auto f) { m.GetAppConfiguration(s, f); });

    // Keeps the last request for each path; the remote log line from CreateRace is found under
    // add_log.
    std::map<std::string, support::HttpsFake::Request> seen;
    for (const auto& request : fake.Requests())
        seen[request.path] = request;
    const auto& signUp = seen["/beforeauth/signup"];
    EXPECT_EQ(signUp.Field("player_name"), "FastRider7");
    // With no stored device token the form carries a fixed substitute, and the check of
    // DeviceToken below shows that the substitute is not stored.
    EXPECT_EQ(signUp.Field("device_token"), APIManager::NO_DEVICE_TOKEN);
    EXPECT_EQ(signUp.Field("device_type"), "I");
    EXPECT_EQ(signUp.Field("app_version"), "1.2.3");
    EXPECT_EQ(signUp.Field("device_unique_id"), platform::DeviceInfo::Current().deviceUniqueId);
    EXPECT_TRUE(GameConstants::DeviceToken.Get().empty());

    const auto& withdraw = seen["/afterauth/add_withdrawal_request"];
    // Comparing the whole list also proves that there is no upi_id field and that the order holds.
    EXPECT_EQ(withdraw.fields, (Fields{{"auth_key", ""},
                                       {"amount", "500"},
                                       {"transaction_payment_mode", "BANK"},
                                       {"bank_account_no", "001122"},
                                       {"bank_ifsc_code", "IFSC0001"}}));

    const auto& race = seen["/afterauth/create_race_record"];
    // An empty race type is sent as it is, not replaced by a default.
    EXPECT_EQ(race.Field("race_type"), "");
    EXPECT_EQ(race.Field("vehicle_type"), "Bike");
    EXPECT_EQ(race.Field("vehicle_model"), "Ducati");
    EXPECT_EQ(race.Field("betting_amount_id"), "4");
    EXPECT_TRUE(logs->Contains("Vehicle Type in Create Race Record: Bike"));
    EXPECT_THAT(seen["/afterauth/add_log"].Field("message"), HasSubstr("CREATE RACE: auth_key=&"));

    const auto& autoLogin = seen["/afterauth/auto_login"];
    // Guards the reads at 2 and 6. This form holds app_version twice, and a lookup by name could
    // not tell the two apart, so they are checked by position.
    ASSERT_GE(autoLogin.fields.size(), 7u);
    EXPECT_EQ(autoLogin.fields[2], (std::pair<std::string, std::string>{"app_version", "1.2.3"}));
    EXPECT_EQ(autoLogin.fields[6], (std::pair<std::string, std::string>{"app_version", "1.2.3"}));

    const auto& configuration = seen["/beforeauth/get_app_configuration_variables"];
    EXPECT_EQ(configuration.Field("application_key"), "9D3A0F7B2E61C84A5F0B3D97E2C61");
    EXPECT_EQ(configuration.Field("hash_key"), "AA:BB");
    EXPECT_EQ(configuration.Field("bundle_id"), "in.korvane.test");
    // The configuration form carries application keys, so unlike other forms it is not written to
    // the log.
    EXPECT_FALSE(logs->Contains("deserilizeData: application_key"));
}

}  // namespace
}  // namespace Korvane::Tests
