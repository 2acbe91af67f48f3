/*
 * Checks two separate ways of hiding secrets: Redact blanks values that follow a secret's field
 * name, with nothing registered, while a value given to AddSecret is masked in log lines whatever
 * surrounds it. The first is compared with exact expected strings, the second through a captured
 * log.
 */
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Redaction.h"

#include <gtest/gtest.h>

namespace {

using platform::Redaction;

TEST(Redaction, BlanksSecretFieldsInFormsJsonAndQueries) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"auth_key=abc123&phone=98765", "auth_key=&phone=98765"},
        {"phone=1&otp=123456", "phone=1&otp="},
        {R"({"status":1,"data":{"auth_key":"f00d"}})", R"({"status":1,"data":{"auth_key":""}})"},
        {R"({"otp": 4321, "x": 1})", R"({"otp": , "x": 1})"},
        {"razorpay_signature=deadbeef&amount=10", "razorpay_signature=&amount=10"},
        {R"({"data":{"unique_room_code":"KR1","join_ticket":"v1.7.KR1.2.9.ab"}})",
         R"({"data":{"unique_room_code":"KR1","join_ticket":""}})"},
        {"AUTHKEY=zz", "AUTHKEY="},
        {"hash_key=AB:CD&summary_key=s", "hash_key=AB:CD&summary_key=s"},
        {"a plain line", "a plain line"},
        {R"({"otp": 777888})", R"({"otp": })"},
        {"{\"otp\":\t\t\"4455\"}", "{\"otp\":\t\t\"\"}"},
        {"{\"otp\"\t:\n  8899, \"x\": 1}", "{\"otp\"\t:\n  , \"x\": 1}"},
        {"otp\r\n=\r\n5566&x=1", "otp\r\n=\r\n&x=1"},
        {"mobile=98&OTP=123456", "mobile=98&OTP="},
        {"AUTH_KEY=f00dcafe&x=1", "AUTH_KEY=&x=1"},
        {R"({"ot\u0070":"9999","x":1})", R"({"ot\u0070":"","x":1})"},
        {R"({"\u0061uth_key": 1234})", R"({"\u0061uth_key": })"},
        {R"({"otp":"12 34","x":"a"})", R"({"otp":"","x":"a"})"},
        {R"({"otp":"1\"2","x":"a"})", R"({"otp":"","x":"a"})"},
        {R"(reply {\"data\":{\"auth_key\":\"f00d\"}})", R"(reply {\"data\":{\"auth_key\":\"\"}})"},
        {R"({"otp":"12345)", R"({"otp":")"},
        {R"({"otpx":"1","resend_otp":"2"})", R"({"otpx":"1","resend_otp":""})"},
        {R"({"status":"otp sent","message":"otp: 4433"})",
         R"({"status":"otp sent","message":"otp: "})"},
        {R"({"a":"b","c":"d"})", R"({"a":"b","c":"d"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Redaction::Redact(c.in), c.out) << c.in;
}

TEST(Redaction, RegisteredSecretsNeverReachALogSink) {
    platform::ScopedLogCapture logs;
    Redaction::AddSecret("s3cr3t-login-key");
    // The secret arrives as a format argument, so masking the format string alone would miss it.
    platform::Log::Info("reply was {}", "token s3cr3t-login-key ok");
    // The registration is shared state, so it is undone before the checks, where a failed
    // assertion could leave early.
    Redaction::RemoveSecret("s3cr3t-login-key");
    ASSERT_EQ(logs->Lines().size(), 1u);
    EXPECT_EQ(logs->Lines()[0].text, "reply was token [redacted] ok");
}

}  // namespace
