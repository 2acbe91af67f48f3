#pragma once
// The client's only way to the game server: one method per server operation. Each starts a
// task that posts a form to the production or staging server and hands the raw reply text to
// onSuccess, or the transport's error text to onFailed (either may be empty), on the main
// thread. Nothing is decoded here: callers read the reply into a record.
#include "api/ApiRoute.h"
#include "api/DeepLinkEventData.h"
#include "api/SignUp.h"
#include "core/LeaderboardFilter.h"
#include "core/WithdrawRequestType.h"
#include "platform/engine/Component.h"
#include "platform/http/HttpTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane {

class APIManager : public platform::Component {
public:
    using Callback = std::function<void(std::string_view)>;

    static inline APIManager* Instance = nullptr;
    /// Server calls switched on (build setting "useAPI"); screens check it before calling.
    static inline bool useAPI = true;
    /// Talk to the staging server; defaults to the build setting, a scene may set it.
    bool useStaginAPI = false;
    DeepLinkEventData deepLinkEventData;

    // Endpoint names, appended to BEFORE_AUTH or AFTER_AUTH.
    static constexpr std::string_view SIGNUP = "signup";
    static constexpr std::string_view LOGIN = "login";
    static constexpr std::string_view VERIFY_OTP = "verify_otp";
    static constexpr std::string_view RESEND_OTP = "resend_otp";
    static constexpr std::string_view FAQ = "get_faqs";
    static constexpr std::string_view CMS = "get_cms_page";
    static constexpr std::string_view GET_SUPPORT = "get_support_details";
    static constexpr std::string_view GET_APP_CONFIGURATION = "get_app_configuration_variables";
    static constexpr std::string_view LOGOUT = "logout";
    static constexpr std::string_view AUTO_LOGIN = "auto_login";
    static constexpr std::string_view GET_PROFILE = "get_profile";
    static constexpr std::string_view UPDATE_PROFILE = "update_profile";
    static constexpr std::string_view GET_BETTING_AMOUNT = "get_betting_amounts";
    static constexpr std::string_view GET_CURRENT_BALANCE_AMOUNT = "get_current_balance";
    static constexpr std::string_view GAME_LEADERBOARD = "get_leaderboards";
    static constexpr std::string_view BONUS_LEADERBOARD = "get_winners";
    static constexpr std::string_view CREATE_PRIVATE_ROOM = "create_private_room";
    static constexpr std::string_view CHECK_PRIVATE_ROOM = "check_private_room";
    static constexpr std::string_view WALLET_HISTORY = "wallet_history";
    static constexpr std::string_view WITHDRAWAL_HISTORY = "get_withdrawal_history";
    static constexpr std::string_view RACE_HISTORY = "get_race_history";
    static constexpr std::string_view BONUS_MILESTONE = "get_bonus_milestones";
    static constexpr std::string_view WITHDRAW_REQUEST = "add_withdrawal_request";
    static constexpr std::string_view SEND_EMAIL_VERIFICATION = "send_email_verificatio_code";
    static constexpr std::string_view VERIFY_EMAIL = "verify_email";
    static constexpr std::string_view GET_REFERRAL_BONUS_HISTORY = "get_referee_game_bonus_history";
    static constexpr std::string_view ADD_LOG = "add_log";
    static constexpr std::string_view CREATE_MATCH_MAKING_REQUEST = "create_match_making_record";
    static constexpr std::string_view REMOVE_MATCH_MAKING_REQUEST = "remove_match_making_record";
    static constexpr std::string_view GET_MATCH_MAKING_RECORDS = "get_match_making_records";
    static constexpr std::string_view REQUEST_RACE = "request_race";
    static constexpr std::string_view CREATE_RACE = "create_race_record";
    static constexpr std::string_view START_RACE = "start_race";
    static constexpr std::string_view UPDATE_RACE_TIMER = "update_race_timer";
    static constexpr std::string_view END_RACE = "end_race";
    static constexpr std::string_view RACE_LOG = "update_race_activity_json";
    static constexpr std::string_view Create_Payment_Token = "create_payment_token";
    static constexpr std::string_view Update_Payment_Status = "update_payment_status";

    /// Sent as device_token where no push id can exist; nothing is stored for it.
    static constexpr std::string_view NO_DEVICE_TOKEN = "No device token found";
    /// The error text when the program has no HTTP transport.
    static constexpr std::string_view NO_TRANSPORT = "No HTTP client available";

    APIManager();

    /// The server base address + "/beforeauth/" (operations that need no login).
    std::string BEFORE_AUTH() const;
    /// The server base address + "/afterauth/" (operations of a signed-in player).
    std::string AFTER_AUTH() const;

    void OnCreate() override;
    void OnDestroy() override;

    // Account.
    void SignUp(const Korvane::SignUp& signUp, Callback onSuccess = {}, Callback onFailed = {});
    void LoginWithExistingUser(std::string_view mobileNumber, Callback onSuccess = {},
                               Callback onFailed = {});
    void VerifyOTP(std::string_view otp, Callback onSuccess = {}, Callback onFailed = {});
    /// Sends the stored UserMobileNumber; callers pass that same number.
    void ResendOTP(std::string_view phone, Callback onSuccess = {}, Callback onFailed = {});
    void AutoLoginExistingUser(Callback onSuccess = {}, Callback onFailed = {});
    void LogOutExistingUser(Callback onSuccess = {}, Callback onFailed = {});
    void GetProfile(Callback onSuccess = {}, Callback onFailed = {});
    void UpdateProfile(Callback onSuccess = {}, Callback onFailed = {});
    void SendEmailVerificationCode(Callback onSuccess = {}, Callback onFailed = {});
    void VerifyEmailOTP(std::string_view otp, Callback onSuccess = {}, Callback onFailed = {});

    // Races.
    void GetBettingAmount(Callback onSuccess = {}, Callback onFailed = {});
    void CreateMatchMakingRecord(std::string_view roomCode, int bettingId,
                                 std::string_view raceMode, std::string_view track,
                                 std::string_view vehicleType, Callback onSuccess = {},
                                 Callback onFailed = {});
    void RemoveMatchMakingRecord(std::string_view roomCode, int bettingId,
                                 std::string_view raceMode, std::string_view track,
                                 std::string_view vehicleType, Callback onSuccess = {},
                                 Callback onFailed = {});
    void GetMatchmakingRecords(Callback onSuccess = {}, Callback onFailed = {});
    void RequestForRace(Callback onSuccess = {}, Callback onFailed = {});
    void CreatePrivateRoom(std::string_view roomName, Callback onSuccess = {},
                           Callback onFailed = {});
    void CheckPrivateRoom(std::string_view roomCode, Callback onSuccess = {},
                          Callback onFailed = {});
    void CreateRace(std::string_view raceType, std::string_view opponentId,
                    std::string_view roomCode, int bettingId, Callback onSuccess = {},
                    Callback onFailed = {});
    void StartRace(std::string_view roomCode, Callback onSuccess = {}, Callback onFailed = {});
    void UpdateRaceTimer(std::string_view roomCode, Callback onSuccess = {},
                         Callback onFailed = {});
    /// `winningStatus` is "Y" when the local player won, else "N".
    void EndRace(std::string_view roomCode, std::string_view winningStatus,
                 std::string_view endReason, Callback onSuccess = {}, Callback onFailed = {});
    void RaceLog(std::string_view roomCode, std::string_view activityJson, Callback onSuccess = {},
                 Callback onFailed = {});
    /// A free-text remote log line; blank out secrets before passing text that may hold them.
    void AddLog(std::string_view message, Callback onSuccess = {}, Callback onFailed = {});

    // Wallet, payments and bonuses.
    void GetUserBalance(Callback onSuccess = {}, Callback onFailed = {});
    void CreatePaymentToken(std::string_view amount, Callback onSuccess = {},
                            Callback onFailed = {});
    void UpdatePaymentStatus(std::string_view orderId, std::string_view orderAmount,
                             std::string_view referenceId, std::string_view txStatus,
                             std::string_view paymentMode, std::string_view txMsg,
                             std::string_view txTime, std::string_view signature,
                             Callback onSuccess = {}, Callback onFailed = {});
    void WithdrawRequest(WithdrawRequestType withdrawRequestType, std::string_view amount,
                         std::string_view upiID, std::string_view bankAccountNumber,
                         std::string_view ifscCode, Callback onSuccess = {},
                         Callback onFailed = {});
    void GetWalletHistory(int page, Callback onSuccess = {}, Callback onFailed = {});
    void GetWithdrawalHistory(int page, Callback onSuccess = {}, Callback onFailed = {});
    void GetReferralBonusHistory(int page, Callback onSuccess = {}, Callback onFailed = {});
    void GetBonusMilestone(Callback onSuccess = {}, Callback onFailed = {});
    void GetBounsleaderboard(LeaderboardFilter filter, Callback onSuccess = {},
                             Callback onFailed = {});

    // Configuration.
    void GetAppConfiguration(Callback onSuccess = {}, Callback onFailed = {});

    // Content, leaderboards and history.
    void GetFAQ(int pageIndex, Callback onSuccess = {}, Callback onFailed = {});
    void GetCMS(std::string_view pageCode, Callback onSuccess = {}, Callback onFailed = {});
    void GetSupport(Callback onSuccess = {}, Callback onFailed = {});
    void GetGameleaderboard(LeaderboardFilter filter, int previousRank, int pageNumber,
                            int pageSize, Callback onSuccess = {}, Callback onFailed = {});
    void GetRaceHistory(int page, Callback onSuccess = {}, Callback onFailed = {});

private:
    /// A form whose first field is auth_key = the stored login key (empty when none).
    static platform::FormBody AfterAuthForm();
    /// device_type, then device_token (or, for auto-login, app_version), then the rest of
    /// the device block.
    static void AddDeviceBlock(platform::FormBody& form, bool autoLogin);
    static std::string DeviceType();
    static std::string AppVersion();
    std::string ServerBase() const;

    /// Starts the operation's task.
    void Post(const ApiRoute& route, std::optional<platform::FormBody> form, Callback onSuccess,
              Callback onFailed);
    platform::Task<void> Send(const ApiRoute* route, std::optional<platform::FormBody> form,
                              Callback onSuccess, Callback onFailed);
    void ReportFailure(const ApiRoute& route, const platform::HttpResponse& response,
                       const std::string& error, const Callback& onFailed);
    void ReportSuccess(const ApiRoute& route, const std::string& body, const Callback& onSuccess);
    static void SendAnalytics(std::string_view endpoint, std::string_view key,
                              std::string_view value);
};

}  // namespace Korvane
