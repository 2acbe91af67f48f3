/*
 * Checks two ways of keeping secrets out of text: blanking the values of certain named fields, and
 * replacing registered strings before a line reaches a log sink.
 */
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Redaction.h"

#include <gtest/gtest.h>

namespace {

using platform::Redaction;

TEST(Redaction, BlanksSecretFieldsInFormsJsonAndQueries) {
    // The field name and separator stay while the value goes, even an unquoted JSON number.
    // hash_key and summary_key pass unchanged, so ending in _key is not enough to be blanked.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"auth_key=abc123&phone=98765", "auth_key=&phone=98765"},
        {"phone=1&otp=123456", "phone=1&otp="},
        {R"({"status":1,"data":{"auth_key":"f00d"}})", R"({"status":1,"data":{"auth_key":""}})"},
        {R"({"otp": 4321, "x": 1})", R"({"otp": , "x": 1})"},
        {"razorpay_signature=deadbeef&amount=10", "razorpay_signature=&amount=10"},
        {"AUTHKEY=zz", "AUTHKEY="},
        {"hash_key=AB:CD&summary_key=s", "hash_key=AB:CD&summary_key=s"},
        {"a plain line", "a plain line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Redaction::Redact(c.in), c.out) << c.in;
}

TEST(Redaction, RegisteredSecretsNeverReachALogSink) {
    platform::ScopedLogCapture logs;
    Redaction::AddSecret("s3cr3t-login-key");
    // The secret comes in as an argument, so checking the format string alone would miss it.
    platform::Log::Info("reply was {}", "token s3cr3t-login-key ok");
    // Registered through a static call, so it is taken back before an ASSERT can leave the test
    // early.
    Redaction::RemoveSecret("s3cr3t-login-key");
    ASSERT_EQ(logs->Lines().size(), 1u);
    EXPECT_EQ(logs->Lines()[0].text, "reply was token [redacted] ok");
}

}  // namespace
