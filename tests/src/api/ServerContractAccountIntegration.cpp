// The account, content and configuration operations of the client against the real server,
// each reply decoded by the client's own record and held to the values its screens use.
#include "api/records/AppConfigurationDataParser.h"
#include "api/records/AutoLoginDataParser.h"
#include "api/records/BankTransferDataParser.h"
#include "api/records/ContactDetails.h"
#include "api/records/FaqDataParser.h"
#include "api/records/GameRulesDataParser.h"
#include "api/records/ResendOtpDataParser.h"
#include "api/records/SendEmailOtpDataParser.h"
#include "api/records/SignUpDataParser.h"
#include "api/records/TermsandCondition.h"
#include "api/records/UpdateProfileDataParser.h"
#include "api/records/UserProfile.h"
#include "api/records/VerifyOtpDataParser.h"
#include "tests/src/api/ServerContractFixture.h"

#include <gmock/gmock.h>

namespace Korvane::Tests {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Tests share this number without meeting each other's accounts, as SetUp starts a server for each
// test.
constexpr const char* PHONE = "9123400001";

using ServerContractAccountIntegration = ServerContract;

TEST_F(ServerContractAccountIntegration, SignUpAndTheCodeCheckGiveTheProfileTheOtpPopupStores) {
    // VerifyOTP is given only the code; the number it sends comes from this global, so it must be
    // set before that call.
    GameConstants::UserMobileNumber = PHONE;
    const auto sent = Read<SignUpDataParser>(Call([](APIManager& m, auto s, auto f) {
        m.SignUp({"Asha Rao", "asha_r", PHONE, "asha.rao@example.co.in", ""}, s, f);
    }));
    // Read leaves an empty payload in Data even after it has reported a failure, so the
    // dereference holds and the remaining checks still run.
    EXPECT_EQ(sent.Data->Phone, PHONE);
    // The code would reach a real player's phone; here the raw client fetches it from the
    // development outbox. Without a code the steps below would prove nothing, hence the ASSERT.
    const std::string code = Server().OutboxCode(PHONE);
    ASSERT_FALSE(code.empty());

    const auto verified = Read<VerifyOtpDataParser>(
        Call([&](APIManager& m, auto s, auto f) { m.VerifyOTP(code, s, f); }));
    const VerifyOtpData& data = *verified.Data;
    EXPECT_GT(data.UserId, 0);
    EXPECT_EQ(data.Phone, PHONE);
    EXPECT_EQ(data.PlayerName, "asha_r");
    EXPECT_EQ(data.Fullname, "Asha Rao");
    EXPECT_EQ(data.Email, "asha.rao@example.co.in");
    EXPECT_THAT(data.AuthKey, Not(IsEmpty()));
    EXPECT_THAT(data.ReferralCode, Not(IsEmpty()));
    EXPECT_EQ(data.EmailVerificationStatus, "N");
}

TEST_F(ServerContractAccountIntegration, LoginAndResendSendACodeToTheNumberInTheReply) {
    SignUpThroughTheClient(PHONE, "ravi");
    // Kept before the second login, so the end of the test can show that a new code check gives a
    // different key.
    const std::string firstKey = GameConstants::AuthKey.Get();
    const auto login = Read<SignUpDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.LoginWithExistingUser(PHONE, s, f); }));
    // The login screen stores this number; the resend and the code check send it.
    EXPECT_EQ(login.Data->Phone, PHONE);
    GameConstants::UserMobileNumber = login.Data->Phone;

    // Moves the server's clock and not the test's, so the resend comes a minute after the login's
    // code in server time without any waiting.
    ServerContract::Server().Post("/dev/clock/advance", {{"seconds", "60"}});
    const auto resent = Read<ResendOtpDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.ResendOTP(PHONE, s, f); }));
    EXPECT_EQ(resent.Data->Phone, PHONE);
    EXPECT_THAT(resent.Message, Not(IsEmpty()));  // the popup shows it

    // Read only after the resend, so that the code checked is not one fetched before it.
    const std::string code = ServerContract::Server().OutboxCode(PHONE);
    const auto verified = Read<VerifyOtpDataParser>(
        Call([&](APIManager& m, auto s, auto f) { m.VerifyOTP(code, s, f); }));
    EXPECT_THAT(verified.Data->AuthKey, Not(IsEmpty()));
    EXPECT_NE(verified.Data->AuthKey, firstKey);
}

TEST_F(ServerContractAccountIntegration, AutoLoginAndProfileCarryTheStoredPlayer) {
    // The helper also stores the key, user id and player name in GameConstants, which is why the
    // calls below take no player arguments.
    const std::int64_t id = SignUpThroughTheClient(PHONE, "meera");
    const auto login = Read<AutoLoginDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.AutoLoginExistingUser(s, f); }));
    const AutoLoginData& player = *login.Data;
    EXPECT_EQ(player.UserId, id);
    EXPECT_EQ(player.AuthKey, GameConstants::AuthKey.Get());
    EXPECT_EQ(player.PlayerName, "meera");
    EXPECT_EQ(player.Phone, PHONE);
    EXPECT_EQ(player.Email, "meera@example.com");
    EXPECT_THAT(player.web_token, Not(IsEmpty()));
    EXPECT_EQ(player.EmailVerificationStatus, "N");
    EXPECT_FLOAT_EQ(player.WalletBalance, 0);
    EXPECT_EQ(player.races.Total, 0);

    const auto profile =
        Read<UserProfile>(Call([](APIManager& m, auto s, auto f) { m.GetProfile(s, f); }));
    EXPECT_EQ(profile.Data->UserId, id);
    EXPECT_EQ(profile.Data->PlayerName, "meera");
    // The two operations must agree on the same player, so the profile is compared with the
    // auto-login's reply and not with fixed text.
    EXPECT_EQ(profile.Data->web_token, player.web_token);
    EXPECT_EQ(profile.Data->ReferralCode, player.ReferralCode);

    // UpdateProfile takes its values from the globals. The helper signed the player up as "Player
    // meera", so the reply below can hold this name only if the update was applied.
    GameConstants::UserFullName = "Meera Iyer";
    const auto updated = Read<UpdateProfileDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.UpdateProfile(s, f); }));
    EXPECT_EQ(updated.Data->Fullname, "Meera Iyer");
    EXPECT_EQ(updated.Data->UserId, id);
}

// The full-name fields hold 60 characters of any script; the server takes that many.
TEST_F(ServerContractAccountIntegration, AFullNameAsLongAsTheFieldHoldsIsTaken) {
    std::string name;
    // 60 letters make 180 bytes, so a limit that counted bytes instead of characters would refuse
    // or cut the name.
    for (int i = 0; i < 60; ++i)
        name += "\xE0\xA4\x95";  // a Devanagari letter, three bytes
    GameConstants::UserMobileNumber = PHONE;
    // The sign-up is done by hand because SignUpThroughTheClient makes up the full name itself.
    Read<SignUpDataParser>(Call([&](APIManager& m, auto s, auto f) {
        m.SignUp({name, "kavya", PHONE, "k@bc.in", ""}, s, f);
    }));
    const std::string code = ServerContract::Server().OutboxCode(PHONE);
    const auto verified = Read<VerifyOtpDataParser>(
        Call([&](APIManager& m, auto s, auto f) { m.VerifyOTP(code, s, f); }));
    EXPECT_EQ(verified.Data->Fullname, name);
    // The helper would have stored the key; here the test must do it before UpdateProfile, which
    // acts for the signed-in player.
    GameConstants::AuthKey = verified.Data->AuthKey;
    GameConstants::UserFullName = name;
    // The same name goes in a second time through the profile update, so both ways of setting it
    // are held to the 60 characters.
    const auto updated = Read<UpdateProfileDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.UpdateProfile(s, f); }));
    EXPECT_EQ(updated.Data->Fullname, name);
}

TEST_F(ServerContractAccountIntegration, TheEmailCodeVerifiesTheAddressTheAutoLoginReports) {
    SignUpThroughTheClient(PHONE, "kiran");
    GameConstants::UserEmailAddress = "kiran.k@mail.example.in";
    const auto sent = Read<SendEmailOtpDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.SendEmailVerificationCode(s, f); }));
    EXPECT_EQ(sent.Data->Email, "kiran.k@mail.example.in");
    EXPECT_GT(sent.Data->CodeValidationTime, 0);

    // The outbox is asked by receiver: a phone number elsewhere, the email address here.
    const std::string code = ServerContract::Server().OutboxCode("kiran.k@mail.example.in");
    ASSERT_FALSE(code.empty());
    // The reply is decoded with the sign-up record, whose phone it may leave out. The data object
    // itself must still be there.
    Read<SignUpDataParser>(
        Call([&](APIManager& m, auto s, auto f) { m.VerifyEmailOTP(code, s, f); }), {"data.phone"});
    // The status is read through a fresh auto-login, so it comes from what the server has stored
    // and not from the reply to the code check.
    const auto login = Read<AutoLoginDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.AutoLoginExistingUser(s, f); }));
    EXPECT_EQ(login.Data->EmailVerificationStatus, "Y");
    EXPECT_EQ(login.Data->Email, "kiran.k@mail.example.in");
}

TEST_F(ServerContractAccountIntegration, AfterLogoutTheOldKeyIsRefusedWithTheExpiredStatus) {
    SignUpThroughTheClient(PHONE, "dev");
    // Only the phone is excused; the logout reply still needs its data object and status 1.
    Read<SignUpDataParser>(Call([](APIManager& m, auto s, auto f) { m.LogOutExistingUser(s, f); }),
                           {"data.phone"});
    // A refusal is an answered request: it arrives through the success callback, so Call returns
    // its text. Read would fail the test because the status is not 1, so the reply is decoded
    // directly.
    const auto reply = Call([](APIManager& m, auto s, auto f) { m.AutoLoginExistingUser(s, f); });
    ASSERT_TRUE(reply);
    const auto refused = ReadRecord<AutoLoginDataParser>(*reply);
    ASSERT_TRUE(refused) << *reply;
    // The lobby sends the player to sign-up on exactly this status, with this message.
    EXPECT_EQ(refused->Status, ReplyStatus::LOGIN_EXPIRED);
    EXPECT_THAT(refused->Message, Not(IsEmpty()));
}

// The sign-up screen's check and the server decide every address alike, so no address the
// screen lets through is refused by the server afterwards, nor the other way round.
TEST_F(ServerContractAccountIntegration, ClientAndServerTakeTheSameEmailAddresses) {
    SignUpThroughTheClient(PHONE, "checker");
    // Cases sit in pairs on either side of a rule: "a1" against "1" at the start, "bc.com" against
    // "b.com", ".com" against ".comma", 255 against 256 in a numeric host, and four number groups
    // against three.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"a@bc.com", true},      {"a1@bc.com", true},   {"first.last-2@bc.co.in", true},
        {"a.b.c@bc.com", true},  {"a@10.0.0.1", true},  {"ab@255.255.255.255", true},
        {"ab@bc.COM", true},     {"1@bc.com", false},   {"a.b+c@bc.com", false},
        {"ab@b.com", false},     {"ab@1bc.com", false}, {"ab@bc.comma", false},
        {"ab@256.1.1.1", false}, {"ab@1.2.3", false},   {"ab.@bc.com", false},
        {"ab@bccom", false},     {"ab@bc.c0m", false},  {"a b@bc.com", false},
    };
    // Each case signs up with a number of its own, from 9123401000 upwards, so an earlier case
    // cannot decide the answer. The value does not fit in 32 bits, hence long long.
    long long phone = 9123401000LL;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The first of three decisions held to the same table value: the client's check, then the
        // server's sign-up, then the server's email code request.
        EXPECT_EQ(GameConstants::IsEmail(c.text), c.valid);
        const std::string number = std::to_string(phone++);
        GameConstants::UserMobileNumber = number;
        const auto signUp = Call([&](APIManager& m, auto s, auto f) {
            m.SignUp({"Check Er", "checker2", number, c.text, ""}, s, f);
        });
        ASSERT_TRUE(signUp);
        // Status 1 means the address was taken. Comparing the two booleans covers both directions:
        // a valid address refused and an invalid one accepted.
        EXPECT_EQ(ReadRecord<SignUpDataParser>(*signUp)->Status == 1, c.valid) << *signUp;

        // The email code is asked for by the player signed up at the top, not by the case's new
        // number.
        GameConstants::UserEmailAddress = c.text;
        const auto code =
            Call([](APIManager& m, auto s, auto f) { m.SendEmailVerificationCode(s, f); });
        ASSERT_TRUE(code);
        EXPECT_EQ(ReadRecord<SendEmailOtpDataParser>(*code)->Status == 1, c.valid) << *code;
        // The same player asks for an email code in each case, so the server's clock moves a
        // minute on between two requests.
        ServerContract::Server().Post("/dev/clock/advance", {{"seconds", "60"}});
    }
}

TEST_F(ServerContractAccountIntegration, ContentPagesAnswerEveryCodeTheScreensAsk) {
    const auto faq =
        Read<FaqDataParser>(Call([](APIManager& m, auto s, auto f) { m.GetFAQ(1, s, f); }));
    // An empty list would let the loop below pass without checking a single question.
    ASSERT_FALSE(faq.Data->Records.empty());
    for (const Record& question : faq.Data->Records) {
        EXPECT_THAT(question.FaqQuestion, Not(IsEmpty()));
        EXPECT_THAT(question.FaqAnswer, Not(IsEmpty()));
    }
    EXPECT_EQ(faq.Data->Page, 1);
    EXPECT_GT(faq.Data->TotalRecords, 0);
    EXPECT_GE(faq.Data->MaxPageNum, 1);
    EXPECT_THAT(faq.Data->IsHaveMoreRecords, AnyOf("Y", "N"));

    // Returns the undecoded text, because the caller picks the record: three record types serve
    // the four codes.
    auto page = [&](const char* code) {
        return Call([code](APIManager& m, auto s, auto f) { m.GetCMS(code, s, f); });
    };
    // The pages are copied into the array, since each record that Read returns is a temporary and
    // ends with its initializer.
    const ContentPage pages[] = {
        *Read<TermsandCondition>(page("TERMS_AND_CONDITION")).Data,
        *Read<GameRulesDataParser>(page("GAME_RULES")).Data,
        *Read<BankTransferDataParser>(page("UPI_INSTRUCTIONS")).Data,
        *Read<BankTransferDataParser>(page("BANK_TRANSFER_INSTRUCTIONS")).Data,
    };
    // Must stay in the order of the pages above; the loop pairs the two by index.
    const char* codes[] = {"TERMS_AND_CONDITION", "GAME_RULES", "UPI_INSTRUCTIONS",
                           "BANK_TRANSFER_INSTRUCTIONS"};
    for (size_t i = 0; i < std::size(codes); ++i) {
        SCOPED_TRACE(codes[i]);
        // Comparing the code shows that each request got its own page and not one page for all
        // four.
        EXPECT_EQ(pages[i].PageCode, codes[i]);
        EXPECT_THAT(pages[i].PageTitle, Not(IsEmpty()));
        EXPECT_THAT(pages[i].PageContent, Not(IsEmpty()));
    }

    const auto support =
        Read<ContactDetails>(Call([](APIManager& m, auto s, auto f) { m.GetSupport(s, f); }));
    EXPECT_THAT(support.Data->Email, HasSubstr("@"));
    EXPECT_THAT(support.Data->Phone, Not(IsEmpty()));
}

TEST_F(ServerContractAccountIntegration, TheConfigurationCarriesEveryLimitTheClientKeeps) {
    // Asked without a sign-up, so the configuration has to be available before there is a player.
    const auto config = Read<AppConfigurationDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.GetAppConfiguration(s, f); }));
    // Read has already reported declared keys that are missing or mistyped. The exact values below
    // also catch a key that is read into the wrong member.
    const AppConfigurationData& data = *config.Data;
    // The development server's own defaults.
    EXPECT_EQ(data.RaceModeTargetSetEnabled, 1);
    EXPECT_EQ(data.RaceModeTimeEventEnabled, 1);
    // The value with no settings laid over the server's own; the money tests lower it to 20.
    EXPECT_EQ(data.MinmumWithdrawalableAmount, 100);
    EXPECT_EQ(data.UpdateRaceTimerAfterMinutes, 1);
    EXPECT_EQ(data.AppPaymentGameEnabled, 1);
    EXPECT_EQ(data.RacesCountForEnableBikeMode, 5);
    EXPECT_EQ(data.RaceRecenterCountBreakdown, 3);
    EXPECT_FLOAT_EQ(data.MaxAllowedPingLatency, 300);
    EXPECT_EQ(data.MaxWaitTimeForOpponentAfterGameStart, 30);
    EXPECT_EQ(data.MatchMakingTime, 60);
    EXPECT_THAT(data.CelebritySplashScreenFileUrl, HasSubstr("https://"));
}

TEST_F(ServerContractAccountIntegration, AnUnknownAppIsRefusedWithTheInstallationStatus) {
    // Set after SetUp has put the release build's fingerprint in place, so this is the one part of
    // the identity that differs. The next SetUp writes the release value again.
    platform::BuildSettings::Set("certificateFingerprint", "AA:BB");
    const auto reply = Call([](APIManager& m, auto s, auto f) { m.GetAppConfiguration(s, f); });
    ASSERT_TRUE(reply);
    const auto refused = ReadRecord<AppConfigurationDataParser>(*reply);
    ASSERT_TRUE(refused) << *reply;
    // A refusal comes as a normal reply with its own status, so the test decodes it itself and
    // does not use Read, which insists on 1.
    EXPECT_EQ(refused->Status, ReplyStatus::INSTALLATION_REFUSED);
    EXPECT_THAT(refused->Message, Not(IsEmpty()));
}

TEST_F(ServerContractAccountIntegration, ARemoteLogLineIsTaken) {
    SignUpThroughTheClient(PHONE, "logger");
    // Both paths are needed: "data" excuses a reply without a payload, "data.phone" a payload
    // without a phone.
    Read<SignUpDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.AddLog("matchmaking opened", s, f); }),
        {"data", "data.phone"});
}

}  // namespace
}  // namespace Korvane::Tests
