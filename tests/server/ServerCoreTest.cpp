// The server's small building blocks: money, formats, redaction, signatures, versions, periods.
#include "server/accounts/AccountService.h"
#include "server/core/Crypto.h"
#include "server/core/Money.h"
#include "server/core/Redaction.h"
#include "server/core/Validation.h"
#include "server/leaderboards/LeaderboardService.h"
#include "server/payments/GatewaySignature.h"

#include <gtest/gtest.h>

namespace KorvaneServer {
namespace {

// Accepts digits with one or two optional decimals and turns them into paise; anything else gives
// nullopt rather than a rounded or partial amount.
TEST(ServerMoney, ParsesRupeesIntoPaise) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> paise;
    };
    // A single decimal counts tens of paise, so "10.5" is 1050 while "10.05" is 1005.
    // "99999999999" would still fit the 64-bit result in paise, so its refusal shows a lower limit
    // on amounts.
    const Case cases[] = {{"10", 1000},
                          {"10.5", 1050},
                          {"10.05", 1005},
                          {"0", 0},
                          {"10.", std::nullopt},
                          {".5", std::nullopt},
                          {"1.005", std::nullopt},
                          {"-1", std::nullopt},
                          {"1e3", std::nullopt},
                          {"", std::nullopt},
                          {"99999999999", std::nullopt},
                          {"1,000", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(Money::ParseRupees(c.text), c.paise) << c.text;
}

// One amount can leave the server as text, whole number or double. Text keeps two digits and the
// sign even when the rupee part is zero (-5 gives "-0.05"); whole rupees are cut, not rounded, so
// 1899 gives 18.
TEST(ServerMoney, FormatsRupeesPerDeclaredType) {
    EXPECT_EQ(Money::RupeesText(1050), "10.50");
    EXPECT_EQ(Money::RupeesText(-5), "-0.05");
    EXPECT_EQ(Money::WholeRupees(1899), 18);
    EXPECT_DOUBLE_EQ(Money::Rupees(1899), 18.99);
}

// Most refused values differ from a valid one in a single point, which shows the rule: letters
// only after the @ of a UPI id, four letters and then a zero in an IFSC, nine digits accepted but
// eight or nineteen refused for an account.
TEST(ServerValidation, AcceptsOnlyWellFormedDestinations) {
    EXPECT_TRUE(Validation::IsUpiId("asha.r@okaxis"));
    EXPECT_FALSE(Validation::IsUpiId("asha@ok1"));
    EXPECT_FALSE(Validation::IsUpiId("a@okaxis"));
    EXPECT_FALSE(Validation::IsUpiId("asha r@okaxis"));
    EXPECT_TRUE(Validation::IsIfsc("HDFC0001234"));
    EXPECT_FALSE(Validation::IsIfsc("HDFC1001234"));
    EXPECT_FALSE(Validation::IsIfsc("HDF00001234"));
    EXPECT_TRUE(Validation::IsBankAccountNumber("123456789"));
    EXPECT_FALSE(Validation::IsBankAccountNumber("12345678"));
    EXPECT_FALSE(Validation::IsBankAccountNumber("1234567890123456789"));
    EXPECT_TRUE(Validation::IsPhone("9876543210"));
    EXPECT_FALSE(Validation::IsPhone("5876543210"));
    EXPECT_FALSE(Validation::IsPhone("98765 43210"));
    EXPECT_FALSE(Validation::IsPlayerName("Fast Rider"));
    // The model is judged together with the vehicle type, so the same name passes for a bike and
    // fails for a car.
    EXPECT_TRUE(Validation::IsVehicleModel("Bike", "Z1000"));
    EXPECT_FALSE(Validation::IsVehicleModel("Car", "Z1000"));
}

// Before the @, dots must separate non-empty parts, and a lone character must be a letter. After
// it comes either a name ending in two to four letters, or four numbers from 0 to 255, where
// leading zeros are allowed. The whole text has to match, so a trailing newline is refused.
TEST(ServerValidation, EmailFollowsTheClientsSignUpRule) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"a@bc.com", true},
        {"1@bc.com", false},
        {"_@bc.com", false},
        {"a1@bc.com", true},
        {"9-_x@bc.com", true},
        {"a.b.c@bc.com", true},
        {"first.last-2@mail.example.in", true},
        {"ab.@bc.com", false},
        {".ab@bc.com", false},
        {"a..b@bc.com", false},
        {"a.b+c@mail.example.in", false},
        {"@bc.com", false},
        {"ab@@bc.com", false},
        {"a@b", false},
        {"ab@bccom", false},
        {"ab@m4-i_l.in", true},
        {"ab@b.com", false},
        {"ab@bc.d.com", false},
        {"ab@1bc.com", false},
        {"ab@bc.info", true},
        {"ab@bc.COM", true},
        {"ab@bc.comma", false},
        {"ab@bc.c0m", false},
        {"a@10.0.0.1", true},
        {"ab@255.255.255.255", true},
        {"ab@099.0.00.1", true},
        {"ab@256.1.1.1", false},
        {"ab@1.2.3", false},
        {"ab@1.2.3.4.5", false},
        {"ab@1.2..4", false},
        {"ab@bc.com\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Names the address in any failure, since the cases share one expectation.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Validation::IsEmail(c.text), c.expected);
    }
    // "@bc.com" has 7 characters, so the address is exactly MAX_EMAIL_LENGTH long. One more "a" in
    // front keeps its form valid, which leaves length as the only reason for refusal.
    std::string longest(Validation::MAX_EMAIL_LENGTH - 7, 'a');
    longest += "@bc.com";
    EXPECT_TRUE(Validation::IsEmail(longest));
    longest.insert(0, 1, 'a');
    EXPECT_FALSE(Validation::IsEmail(longest));
}

TEST(ServerValidation, RejectsMalformedUtf8) {
    EXPECT_TRUE(
        Validation::IsValidUtf8("Ra\xC3\xA7"
                                "e \xE2\x82\xB9"));
    EXPECT_FALSE(Validation::IsValidUtf8("\xC3"));          // cut short
    EXPECT_FALSE(Validation::IsValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(Validation::IsValidUtf8("\xED\xA0\x80"));  // surrogate
    // This byte does not occur anywhere in UTF-8.
    EXPECT_FALSE(Validation::IsValidUtf8("\xFF"));
}

// Only the value is blanked; the key stays, so a log line still shows which fields were sent.
TEST(ServerRedaction, BlanksKeysCodesAndSignatures) {
    EXPECT_EQ(RedactSecrets("CREATE RACE: auth_key=abc123&room_code=R1&otp=123456"),
              "CREATE RACE: auth_key=&room_code=R1&otp=");
    // The escaped quote must not end the value early, or the rest of the key would stay in the
    // log. "otp" inside a message is ordinary text and is kept.
    EXPECT_EQ(RedactSecrets(R"({"auth_key": "k\"ey", "message": "otp is fine", "signature":"s"})"),
              R"({"auth_key": "", "message": "otp is fine", "signature":""})");
    // Names are matched whole, so a longer name that merely ends in auth_key keeps its value.
    EXPECT_EQ(RedactSecrets("my_auth_key=keep"), "my_auth_key=keep");
}

TEST(ServerCrypto, HmacMatchesKnownVectorAndComparesInConstantTime) {
    // RFC 4231 test case 2, Base64-encoded.
    EXPECT_EQ(Crypto::HmacSha256Base64("Jefe", "what do ya want for nothing?"),
              "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
    EXPECT_TRUE(Crypto::ConstantTimeEquals("abc", "abc"));
    EXPECT_FALSE(Crypto::ConstantTimeEquals("abc", "abd"));
    // A shared beginning is not enough: different lengths compare as unequal.
    EXPECT_FALSE(Crypto::ConstantTimeEquals("abc", "ab"));
    const std::string code = Crypto::RandomFromAlphabet("AB", 64);
    EXPECT_EQ(code.find_first_not_of("AB"), std::string::npos);
}

// A signature holds for one secret and one set of values; signing and checking must therefore use
// the same report.
TEST(ServerCrypto, GatewaySignatureCoversEveryField) {
    GatewayReport report{"ORD1", "100.00", "REF", "SUCCESS", "UPI", "ok", "2026-01-01 10:00:00"};
    const std::string signature = GatewaySignature::Sign("secret", report);
    EXPECT_TRUE(GatewaySignature::Verify("secret", report, signature));
    EXPECT_FALSE(GatewaySignature::Verify("other", report, signature));
    // Changed after signing, so the old signature no longer fits the report.
    report.orderAmount = "1000.00";
    EXPECT_FALSE(GatewaySignature::Verify("secret", report, signature));
}

// Parts are compared as numbers from the left: 9 is less than 10, although "0.9" sorts after
// "0.10" as text. A missing part counts as zero, so "1.2" equals "1.2.0" but is older than
// "1.2.1".
TEST(ServerVersions, ComparesDottedNumbers) {
    EXPECT_TRUE(AccountService::IsOlderVersion("0.9", "0.10"));
    EXPECT_TRUE(AccountService::IsOlderVersion("1.2", "1.2.1"));
    EXPECT_FALSE(AccountService::IsOlderVersion("1.2.0", "1.2"));
    EXPECT_FALSE(AccountService::IsOlderVersion("2.0.0", "1.9.9"));
    EXPECT_FALSE(AccountService::IsOlderVersion("0.1.0", "0.0.0"));
}

// The chosen moment falls on different days in UTC and in India, so leaving out the offset would
// give a wrong daily start.
TEST(ServerPeriods, StartInTheConfiguredTimeZone) {
    // 2026-01-15 (a Thursday) 20:00 UTC is 2026-01-16 01:30 in India (+05:30).
    const std::int64_t now = 1768507200;
    // Minutes east of UTC, 19800 seconds. Daily start: now + 19800 = 1768527000, cut to the day
    // 1768521600, less 19800 = 1768501800.
    const int india = 330;
    EXPECT_EQ(LeaderboardService::PeriodStart("DAILY", now, india), 1768501800);   // 16th 00:00 IST
    EXPECT_EQ(LeaderboardService::PeriodStart("WEEKLY", now, india), 1768156200);  // Mon 12th
    EXPECT_EQ(LeaderboardService::PeriodStart("MONTHLY", now, india), 1767205800);  // 1st Jan
    // Zero is the epoch, so this board has no lower limit in time.
    EXPECT_EQ(LeaderboardService::PeriodStart("TOP_WINNING", now, india), 0);
    // With no offset the day is still the 15th, and the period starts at its midnight in UTC.
    EXPECT_EQ(LeaderboardService::PeriodStart("DAILY", now, 0), 1768435200);
}

}  // namespace
}  // namespace KorvaneServer
