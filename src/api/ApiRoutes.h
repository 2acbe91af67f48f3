/*
 * Describes server operations as compile-time data: a row is passed where a request is made and
 * says where it goes, how it is sent and what gets logged or reported. A field left out takes its
 * default from ApiRoute, so changing a default there changes the rows that do not mention it. The
 * texts are string_views, so whatever they point to must outlive the requests, as literals do.
 * Initializers must follow the member order of ApiRoute or the row does not compile. The
 * enumerators of three enums share this scope, so their names must not collide.
 */
#pragma once
// The routing table of the server operations, one row per APIManager method. Rows not named
// otherwise are after-login POSTs with request and result analytics.
#include "api/APIManager.h"
#include "api/ApiRoute.h"

namespace Korvane::ApiRoutes {

using enum ApiBase;
using enum ApiAnalytics;
using enum ApiFailureLog;
using A = APIManager;
// Used by the GetSupport row alone; a row without a verb is a POST.
constexpr platform::HttpMethod GET = platform::HttpMethod::Get;

// clang-format off
inline constexpr ApiRoute SignUp{.endpoint = A::SIGNUP, .base = BeforeAuth, .successLine = "SignUp  Success!"};
inline constexpr ApiRoute LoginWithExistingUser{.endpoint = A::LOGIN, .base = BeforeAuth, .successLine = "LoginWithExistingUser  Success!"};
inline constexpr ApiRoute VerifyOTP{.endpoint = A::VERIFY_OTP, .base = BeforeAuth, .successLine = "VerifyOTP  Success!"};
inline constexpr ApiRoute ResendOTP{.endpoint = A::RESEND_OTP, .base = BeforeAuth, .successLine = "ResendOTP  Success!"};
inline constexpr ApiRoute GetFAQ{.endpoint = A::FAQ, .base = BeforeAuth, .successLine = "FAQ Success!", .successLineWithReply = true};
inline constexpr ApiRoute GetCMS{.endpoint = A::CMS, .base = BeforeAuth, .successLine = "GetCMSPage Success!", .successLineWithReply = true};
// Without a success line a successful reply logs nothing, while a failure still logs the error
// text.
inline constexpr ApiRoute GetSupport{.endpoint = A::GET_SUPPORT, .base = BeforeAuth, .verb = GET, .analytics = Result};
// Quiet in both directions: no success line and no failure line. If the failure analytics event
// throws, a line with this task name is logged and the exception does not travel on to the task
// runner.
inline constexpr ApiRoute GetAppConfiguration{.endpoint = A::GET_APP_CONFIGURATION, .base = BeforeAuth, .analytics = Result, .failureLog = Nothing, .guardedTaskName = "GetAppConfigurationTask"};
// From here down no row sets a base, so a new operation that runs before login needs BeforeAuth
// spelled out.
inline constexpr ApiRoute LogOutExistingUser{.endpoint = A::LOGOUT, .successLine = "Logout Success!"};
// AutoLogin is the ApiFailureLog enumerator, not a route. This mode also writes on success: the
// address line comes with every reply, in addition to the success line.
inline constexpr ApiRoute AutoLoginExistingUser{.endpoint = A::AUTO_LOGIN, .successLine = "Auto Login Success!", .failureLog = AutoLogin};
inline constexpr ApiRoute GetProfile{.endpoint = A::GET_PROFILE, .successLine = "Get Profile Success!"};
inline constexpr ApiRoute UpdateProfile{.endpoint = A::UPDATE_PROFILE, .successLine = "Update Profile Success!"};
inline constexpr ApiRoute GetBettingAmount{.endpoint = A::GET_BETTING_AMOUNT, .analytics = Result, .successLine = "Get Betting Amount Success!"};
// Everything but the endpoint is defaulted: success is silent, failure logs the error text.
inline constexpr ApiRoute GetUserBalance{.endpoint = A::GET_CURRENT_BALANCE_AMOUNT};
inline constexpr ApiRoute GetGameleaderboard{.endpoint = A::GAME_LEADERBOARD, .successLine = "GameLeaderboard Success!"};
inline constexpr ApiRoute GetBounsleaderboard{.endpoint = A::BONUS_LEADERBOARD};
inline constexpr ApiRoute CreatePrivateRoom{.endpoint = A::CREATE_PRIVATE_ROOM, .successLine = "Create Private Room Success!", .successLineWithReply = true};
inline constexpr ApiRoute CheckPrivateRoom{.endpoint = A::CHECK_PRIVATE_ROOM, .successLine = "Check Private Room Success!"};
inline constexpr ApiRoute GetWalletHistory{.endpoint = A::WALLET_HISTORY, .successLine = "Wallet History Success!"};
// A failure logs what the server replied in place of the error text.
inline constexpr ApiRoute GetWithdrawalHistory{.endpoint = A::WITHDRAWAL_HISTORY, .failureLog = ReplyBody};
inline constexpr ApiRoute GetRaceHistory{.endpoint = A::RACE_HISTORY, .successLine = "Race History Success!"};
inline constexpr ApiRoute GetBonusMilestone{.endpoint = A::BONUS_MILESTONE, .successLine = "Get Bonus Milestone Success!"};
inline constexpr ApiRoute WithdrawRequest{.endpoint = A::WITHDRAW_REQUEST, .successLine = "Withdraw request Success!"};
inline constexpr ApiRoute SendEmailVerificationCode{.endpoint = A::SEND_EMAIL_VERIFICATION, .successLine = "Send Email Verification Success!"};
inline constexpr ApiRoute VerifyEmailOTP{.endpoint = A::VERIFY_EMAIL, .successLine = "Email Verified!"};
inline constexpr ApiRoute GetReferralBonusHistory{.endpoint = A::GET_REFERRAL_BONUS_HISTORY, .successLine = "Get Referral Bonus History Success!"};
// With None, neither the request nor its outcome reaches analytics; a failure still logs the error
// text.
inline constexpr ApiRoute AddLog{.endpoint = A::ADD_LOG, .analytics = None, .successLine = "AddLog Success!"};
inline constexpr ApiRoute CreateMatchMakingRecord{.endpoint = A::CREATE_MATCH_MAKING_REQUEST, .analytics = None, .successLine = "Create Match Making Record Success!"};
inline constexpr ApiRoute RemoveMatchMakingRecord{.endpoint = A::REMOVE_MATCH_MAKING_REQUEST, .analytics = None, .successLine = "Remove Match Making Record Success!"};
inline constexpr ApiRoute GetMatchmakingRecords{.endpoint = A::GET_MATCH_MAKING_RECORDS, .analytics = None, .successLine = "Get Matchmaking Records Success!"};
// The prefix makes the form body reach the remote log before sending, so the attempt is recorded
// even when the request then fails.
inline constexpr ApiRoute RequestForRace{.endpoint = A::REQUEST_RACE, .successLine = "RequestForRace Success!", .remoteLogPrefix = "REQUEST RACE: "};
inline constexpr ApiRoute CreateRace{.endpoint = A::CREATE_RACE, .successLine = "Create Race Success!", .successLineWithReply = true, .remoteLogPrefix = "CREATE RACE: "};
inline constexpr ApiRoute StartRace{.endpoint = A::START_RACE, .successLine = "Start Race Success!"};
inline constexpr ApiRoute UpdateRaceTimer{.endpoint = A::UPDATE_RACE_TIMER, .successLine = "Update Race Timer Success!"};
inline constexpr ApiRoute EndRace{.endpoint = A::END_RACE, .successLine = "End Race Success!"};
inline constexpr ApiRoute RaceLog{.endpoint = A::RACE_LOG, .analytics = None, .successLine = "Race Log Success!"};
inline constexpr ApiRoute CreatePaymentToken{.endpoint = A::Create_Payment_Token, .analytics = None, .successLine = "Create Payment Token Success!", .successLineWithReply = true};
inline constexpr ApiRoute UpdatePaymentStatus{.endpoint = A::Update_Payment_Status, .analytics = None, .successLine = "Update Payment Status Success!", .successLineWithReply = true};
// clang-format on

}  // namespace Korvane::ApiRoutes
