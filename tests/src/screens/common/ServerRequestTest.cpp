/*
 * Follows one request through ServerRequest::Send: the loading overlay goes up, the answer becomes
 * a record or a message, and the overlay comes down. AskForQuestions wraps the call around the FAQ
 * endpoint and counts the records that reach the callback. The ReplyGuard ties the answer to its
 * caller, so it has to live until Settle returns wherever an answer is expected.
 */
#include "screens/common/ServerRequest.h"

#include "api/records/FaqDataParser.h"
#include "screens/LoadingScreen.h"
#include "tests/src/screens/StartScreensFixture.h"

#include <gmock/gmock.h>

#include <memory>

namespace Korvane::UI::Tests {
namespace {

using ::testing::HasSubstr;

constexpr const char* FAQ_PATH = "/beforeauth/get_faqs";
constexpr const char* UNREADABLE = "Could not read the questions";

class ServerRequestTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        std::string roots = R"(
            {"name": "Services", "components": [{"type": "APIManager"}]},
            {"name": "ViewController", "components": [{"type": "ViewController",
              "initScreen": "HomeScreen", "screens": ["Home"], "screenNames": ["HomeScreen"],
              "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
            {"prefab": "ui/LoadingScreen.json"},
            {"prefab": "ui/InformationPopup.json"},)";
        roots += StandInScreen("Home");
        LoadScene(roots);
        ASSERT_NE(LoadingScreen::Instance, nullptr);
    }

    /// Asks for the first FAQ page; counts the records handed on and notes their message.
    bool AskForQuestions(const ReplyGuard& guard, const std::string& unreadable) {
        return ServerRequest::Send<FaqDataParser>(
            guard, ServerRequest::Over(ScreenOf(ScreenName::HomeScreen), unreadable),
            [](APIManager& api, auto onReply, auto onFailed) {
                api.GetFAQ(1, std::move(onReply), std::move(onFailed));
            },
            [this](const FaqDataParser& record) {
                ++records;
                recordMessage = record.Message;
            });
    }

    int records = 0;
    std::string recordMessage;
};

TEST_F(ServerRequestTest, TheOverlayCoversTheRequestAndTheAnswerBecomesARecordOrAMessage) {
    struct Case {
        std::string name;
        int status;
        std::string body;
        std::string unreadable;
        int records;          ///< handed on
        std::string message;  ///< a part of the message shown; empty: none
    };
    // A refusal with status 0 still parses, so it goes to the callback as a record and Send shows
    // no message of its own. Only a body that gives no record uses the unreadable text, and an
    // empty text there means silence. A failed call shows its own error instead, here one with
    // "503" in it.
    const std::vector<Case> cases{
        {"a record", 200, R"({"status":1,"message":"Here","data":{}})", UNREADABLE, 1, ""},
        {"a record that is a refusal", 200, R"({"status":0,"message":"No"})", UNREADABLE, 1, ""},
        {"no record", 200, "<html>down</html>", UNREADABLE, 0, UNREADABLE},
        {"no record, nothing to say", 200, "<html>down</html>", "", 0, ""},
        {"a failure", 503, "busy", UNREADABLE, 0, "503"},
    };
    for (const Case& c : cases) {
        records = 0;
        fake.SetReply(FAQ_PATH, c.status, c.body);
        ReplyGuard guard;
        ASSERT_TRUE(AskForQuestions(guard, c.unreadable)) << c.name;
        // Checked before Settle, as the overlay has to be up by the time Send returns, not when
        // the answer comes.
        EXPECT_TRUE(LoadingScreen::Instance->IsShowing()) << c.name;
        Settle();
        EXPECT_FALSE(LoadingScreen::Instance->IsShowing()) << c.name;
        EXPECT_EQ(records, c.records) << c.name;
        if (c.message.empty())
            EXPECT_EQ(Message(), "") << c.name;
        else
            EXPECT_THAT(Message(), HasSubstr(c.message)) << c.name;
        sim.Simulate(4);  // the message closes itself
    }
    // The second case was the last to hand on a record, so its "No" must have survived the three
    // cases after it.
    EXPECT_EQ(recordMessage, "No");
}

TEST_F(ServerRequestTest, AnAnswerAfterItsCallerIsGoneIsDropped) {
    fake.SetReply(FAQ_PATH, 200, R"({"status":1,"message":"Here","data":{}})");
    auto guard = std::make_unique<ReplyGuard>();
    ASSERT_TRUE(AskForQuestions(*guard, UNREADABLE));
    // The guard goes while the answer is still outstanding. The request is not called back, so the
    // server still counts one, but the record callback must not run.
    guard.reset();
    Settle();
    EXPECT_EQ(RequestCount(FAQ_PATH), 1u);
    EXPECT_EQ(records, 0);
}

TEST_F(ServerRequestTest, WithTheServerCallsOffNothingIsRaisedOrSent) {
    APIManager::useAPI = false;
    ReplyGuard guard;
    // The false result tells the caller that no answer will come, so it must not wait for one.
    EXPECT_FALSE(AskForQuestions(guard, UNREADABLE));
    Settle();
    EXPECT_FALSE(LoadingScreen::Instance->IsShowing());
    EXPECT_EQ(RequestCount(FAQ_PATH), 0u);
    // The switch is static and outlives the test, so leaving it off would silence the server calls
    // of later tests in the same process.
    APIManager::useAPI = true;
}

}  // namespace
}  // namespace Korvane::UI::Tests
