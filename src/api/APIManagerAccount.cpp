// The account operations: sign-up, login by mobile number and one-time password, auto-login,
// logout, profile, e-mail verification.
#include "api/APIManager.h"
#include "api/ApiRoutes.h"

#include "core/GameConstants.h"

#include <cstdint>

namespace Korvane {
namespace {

/// Appends the UTF-8 code point at `text[at]` unless it is white space; returns its length.
size_t CopyUnlessWhiteSpace(std::string_view text, size_t at, std::string& out) {
    // Read as unsigned, since a signed char would make 0xE2 negative and let it pass the test
    // below for plain ASCII.
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length of the sequence, so 0xE2 means three bytes. A byte from 0x80
    // to 0xBF cannot start a sequence and counts as one, so the caller's loop still moves on.
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1;
    // A sequence cut off by the end of the text is copied as it stands. The returned length then
    // ends the caller's loop, and the decoding below never reads past the end.
    if (at + length > text.size()) {
        out.append(text.substr(at));
        return text.size() - at;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For E2 80 89 the value starts at 2, becomes 0x80 and then 0x2009, which is a space
    // in the test below and is dropped.
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    // These are the code points with the Unicode White_Space property. The zero-width space U+200B
    // does not have it and stays in the name.
    const bool space = (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 ||
                       code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) ||
                       code == 0x2028 || code == 0x2029 || code == 0x202F || code == 0x205F ||
                       code == 0x3000;
    if (!space) out.append(text.substr(at, length));
    return length;
}

/// The player name as the server keeps it: every white-space character removed.
std::string WithoutWhiteSpace(std::string_view text) {
    std::string out;
    // The loop has no step of its own: the helper returns at least 1 and counts dropped characters
    // too. An empty name gives an empty result.
    for (size_t at = 0; at < text.size();)
        at += CopyUnlessWhiteSpace(text, at, out);
    return out;
}

}  // namespace

void APIManager::SignUp(const Korvane::SignUp& signUp, Callback onSuccess, Callback onFailed) {
    platform::FormBody form;
    // White space is stripped from the player name alone; the full name keeps the spaces between
    // its parts.
    form.Add("fullname", signUp.fullName)
        .Add("player_name", WithoutWhiteSpace(signUp.playerName))
        .Add("email", signUp.emailAddress)
        .Add("phone", signUp.mobileNumber)
        .Add("referral_code", signUp.referralCode);
    AddDeviceBlock(form, false);
    Post(ApiRoutes::SignUp, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Sends the number passed in and does not itself write UserMobileNumber. VerifyOTP and ResendOTP
// read that setting, so it must hold the same number before either is called.
void APIManager::LoginWithExistingUser(std::string_view mobileNumber, Callback onSuccess,
                                       Callback onFailed) {
    platform::FormBody form;
    form.Add("phone", std::string(mobileNumber))
        .Add("device_type", DeviceType())
        .Add("app_version", AppVersion());
    Post(ApiRoutes::LoginWithExistingUser, std::move(form), std::move(onSuccess),
         std::move(onFailed));
}

void APIManager::VerifyOTP(std::string_view otp, Callback onSuccess, Callback onFailed) {
    platform::FormBody form;
    form.Add("phone", GameConstants::UserMobileNumber.Get()).Add("otp", std::string(otp));
    AddDeviceBlock(form, false);
    Post(ApiRoutes::VerifyOTP, std::move(form), std::move(onSuccess), std::move(onFailed));
}

void APIManager::ResendOTP(std::string_view phone, Callback onSuccess, Callback onFailed) {
    (void)phone;  // the OTP belongs to the number the login or sign-up stored
    platform::FormBody form;
    form.Add("phone", GameConstants::UserMobileNumber.Get());
    Post(ApiRoutes::ResendOTP, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Takes no credentials from the caller: what identifies the user has to come from AfterAuthForm.
// The device block is added with true here, where SignUp and VerifyOTP pass false.
void APIManager::AutoLoginExistingUser(Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    AddDeviceBlock(form, true);
    Post(ApiRoutes::AutoLoginExistingUser, std::move(form), std::move(onSuccess),
         std::move(onFailed));
}

void APIManager::LogOutExistingUser(Callback onSuccess, Callback onFailed) {
    Post(ApiRoutes::LogOutExistingUser, AfterAuthForm(), std::move(onSuccess), std::move(onFailed));
}

void APIManager::GetProfile(Callback onSuccess, Callback onFailed) {
    Post(ApiRoutes::GetProfile, AfterAuthForm(), std::move(onSuccess), std::move(onFailed));
}

// The new name is not an argument. UserFullName is read when the form is built, so the caller must
// set it before this call.
void APIManager::UpdateProfile(Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("fullname", GameConstants::UserFullName.Get());
    Post(ApiRoutes::UpdateProfile, std::move(form), std::move(onSuccess), std::move(onFailed));
}

void APIManager::SendEmailVerificationCode(Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("email", GameConstants::UserEmailAddress.Get());
    Post(ApiRoutes::SendEmailVerificationCode, std::move(form), std::move(onSuccess),
         std::move(onFailed));
}

// Reads the e-mail address from the same setting as SendEmailVerificationCode. If the setting
// changes between the two calls, the code goes out with a different address from the one it was
// requested for.
void APIManager::VerifyEmailOTP(std::string_view otp, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("email", GameConstants::UserEmailAddress.Get()).Add("otp", std::string(otp));
    Post(ApiRoutes::VerifyEmailOTP, std::move(form), std::move(onSuccess), std::move(onFailed));
}

}  // namespace Korvane
