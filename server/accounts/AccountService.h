#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

#include <cstdint>
#include <string>

namespace KorvaneServer {

class Transaction;

// Sign-up, login by OTP, the login key, the profile and e-mail verification.
class AccountService {
public:
    explicit AccountService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

    /// True when `version` is below `minimum`, comparing dotted numbers ("0.10.1" > "0.9").
    static bool IsOlderVersion(const std::string& version, const std::string& minimum);

private:
    ApiReply SignUp(const ApiRequest& form);
    ApiReply Login(const ApiRequest& form);
    ApiReply VerifyOtp(const ApiRequest& form);
    ApiReply ResendOtp(const ApiRequest& form);
    ApiReply AutoLogin(const ApiRequest& form, const Caller& caller);
    ApiReply Logout(const ApiRequest& form, const Caller& caller);
    ApiReply GetProfile(const ApiRequest& form, const Caller& caller);
    ApiReply UpdateProfile(const ApiRequest& form, const Caller& caller);
    ApiReply SendEmailCode(const ApiRequest& form, const Caller& caller);
    ApiReply VerifyEmail(const ApiRequest& form, const Caller& caller);

    /// Sends a login code to the phone unless the cool-down holds; the reply either way.
    ApiReply SendPhoneCode(Transaction& tx, const std::string& phone, const std::string& okMessage);
    void StoreDevice(Transaction& tx, std::int64_t userId, const ApiRequest& form, bool withToken);
    std::string NewReferralCode(Transaction& tx);

    ServiceContext ctx;
};

}  // namespace KorvaneServer
