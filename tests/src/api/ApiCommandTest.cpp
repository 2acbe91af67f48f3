/*
 * Runs the command-line front end of the server client against the in-process HTTPS fake. Each
 * test passes an argument list, then checks the exit code, the two output streams and the requests
 * that reached the fake. Exit code 0 stands for a reply printed to the output, 1 for a failed
 * request and 2 for wrong usage.
 */
#include "tests/src/api/ApiTestFixture.h"

#include "app/ApiCommand.h"

#include <gmock/gmock.h>

#include <sstream>

namespace Korvane::Tests {
namespace {

using ::testing::HasSubstr;

class ApiCommand : public ApiTest {
protected:
    int Run(const std::vector<std::string>& args) {
        return App::RunApiCommand(sim.engine(), args, out, err);
    }
    // Both streams keep their text from one Run to the next within a test.
    std::ostringstream out, err;
};

TEST_F(ApiCommand, RunsTheOperationAndPrintsTheReply) {
    fake.SetReply("/beforeauth/get_faqs", 200, R"({"status":1,"data":{"records":[]}})");
    EXPECT_EQ(Run({"GetFAQ", "1"}), 0) << err.str();
    // The reply body is printed unchanged, followed by a newline.
    EXPECT_EQ(out.str(), "{\"status\":1,\"data\":{\"records\":[]}}\n");
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].fields, (support::HttpsFake::Fields{{"page", "1"}}));
    // The command leaves no manager instance behind.
    EXPECT_EQ(APIManager::Instance, nullptr);
}

TEST_F(ApiCommand, SendsTheStoredLoginKeyAndNamedEnumerations) {
    GameConstants::AuthKey = "stored-login-key";
    fake.SetReply("/afterauth/add_withdrawal_request", 200, "{}");
    // The empty strings count as arguments, so optional values still need their place in the list.
    EXPECT_EQ(Run({"WithdrawRequest", "UPI", "200", "me@upi", "", ""}), 0) << err.str();
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].Field("auth_key"), "stored-login-key");
    EXPECT_EQ(fake.Requests()[0].Field("transaction_payment_mode"), "UPI");
}

TEST_F(ApiCommand, AFailedRequestPrintsTheErrorAndExitsWithOne) {
    fake.SetReply("/beforeauth/get_faqs", 500, "");
    EXPECT_EQ(Run({"GetFAQ", "1"}), 1);
    EXPECT_THAT(err.str(), HasSubstr("500"));
    EXPECT_EQ(out.str(), "");
}

TEST_F(ApiCommand, UsageForAnUnknownOperationOrWrongArguments) {
    // "one" is no page number and "CASH" is no accepted payment mode, although both lists have the
    // right length.
    const std::vector<std::vector<std::string>> wrong{{},
                                                      {"NoSuchOperation"},
                                                      {"GetFAQ"},
                                                      {"GetFAQ", "1", "2"},
                                                      {"GetFAQ", "one"},
                                                      {"WithdrawRequest", "CASH", "1", "", "", ""}};
    for (const auto& args : wrong) {
        // Clears the previous round's usage text, which would otherwise satisfy the checks below.
        err.str("");
        EXPECT_EQ(Run(args), 2) << (args.empty() ? "" : args[0]);
        EXPECT_THAT(err.str(), HasSubstr("GetFAQ <pageIndex>"));
        EXPECT_THAT(err.str(),
                    HasSubstr("SignUp <fullName> <playerName> <mobileNumber> <emailAddress> "
                              "<referralCode>"));
    }
    // Arguments are checked before anything is sent, so no wrong call reached the server.
    EXPECT_TRUE(fake.Requests().empty());
}

}  // namespace
}  // namespace Korvane::Tests
