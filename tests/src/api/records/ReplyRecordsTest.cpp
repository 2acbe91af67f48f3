// Every reply record decodes a realistic reply of its operation to the expected values: one row
// per record shape, so a misspelt key or a wrong member type shows up as a mismatch.
#include "api/records/AppConfigurationDataParser.h"
#include "api/records/AutoLoginDataParser.h"
#include "api/records/BankTransferDataParser.h"
#include "api/records/BetAmountSelectionDataParser.h"
#include "api/records/BettingAmounts.h"
#include "api/records/BonusDataParser.h"
#include "api/records/BonusLeaderboardDataParser.h"
#include "api/records/CheckPrivateRoomDataParser.h"
#include "api/records/ContactDetails.h"
#include "api/records/CreatePrivateRaceDataParser.h"
#include "api/records/CreateTokenResponse.h"
#include "api/records/FaqDataParser.h"
#include "api/records/GameRulesDataParser.h"
#include "api/records/LeaderboardDataParser.h"
#include "api/records/MatchmakingDataParser.h"
#include "api/records/RaceEndDataParser.h"
#include "api/records/RaceHistoryDataParser.h"
#include "api/records/ReferralBonusHistory.h"
#include "api/records/RequestForRace.h"
#include "api/records/ResendOtpDataParser.h"
#include "api/records/SendEmailOtpDataParser.h"
#include "api/records/SignUpDataParser.h"
#include "api/records/TermsandCondition.h"
#include "api/records/UpdatePaymentStatusResponse.h"
#include "api/records/UpdateProfileDataParser.h"
#include "api/records/UpdateRaceTimer.h"
#include "api/records/UserBalance.h"
#include "api/records/UserProfile.h"
#include "api/records/VerifyOtpDataParser.h"
#include "api/records/WalletHistoryDataParser.h"
#include "api/records/WithdrawalHistoryDataParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Korvane::Tests {
namespace {

// One row of the parameterised test: a readable name plus a closure holding the whole check. The
// envelope types differ from row to row, so Decodes hides each behind a std::function, which lets
// rows for unrelated records share one vector. The case builders pair a JSON reply with a
// hand-written expected value, AllCases joins their rows, and the single TEST_P body runs
// whichever closure it is handed. Decoding therefore happens when the test runs, not while the
// rows are being built.
struct RecordCase {
    std::string name;
    std::function<void()> check;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RecordCase. Without it, a parameter would be shown as a raw byte dump instead of its name.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the row for one envelope type. Envelope is always spelled out by the caller, while Data
// is deduced from the last argument. The status parameter takes its type from the envelope's own
// member, so a plain 1 converts to whatever Status is declared as.
template <typename Envelope, typename Data>
RecordCase Decodes(std::string name, std::string reply, decltype(Envelope::Status) status,
                   std::string message, Data data) {
    // Value-initialised, so any envelope member beyond the three set below is compared at its
    // default rather than at an indeterminate value.
    Envelope expected{};
    expected.Status = status;
    expected.Message = std::move(message);
    // Data only has to be assignable to the envelope's Data member; the two types need not be
    // identical.
    expected.Data = std::move(data);
    // The closure owns both the reply text and the expected envelope because it runs long after
    // this function has returned; capturing either by reference would leave it dangling.
    return {std::move(name), [reply = std::move(reply), expected] {
                const auto record = ReadRecord<Envelope>(reply);
                // A failed ASSERT returns from the closure, which must therefore return void. This
                // stops the next line from dereferencing an empty result when the reply could not
                // be read.
                ASSERT_TRUE(record.has_value()) << reply;
                // Comparing inside EXPECT_TRUE asks nothing of the records but operator==. A
                // mismatch prints the reply, not the field that differs, so the expected value of
                // that row has to be compared with the reply by hand.
                EXPECT_TRUE(*record == expected) << reply;
            }};
}

// Pastes the pieces together without escaping. The message must hold no quotes or backslashes, and
// data must already be a complete JSON value, object or array. For example, status 1, message "OTP
// sent" and a phone object give {"status":1,"message":"OTP sent","data":{"phone":"9876543210"}}.
std::string Reply(int status, const std::string& message, const std::string& data) {
    return R"({"status":)" + std::to_string(status) + R"(,"message":")" + message + R"(","data":)" +
           data + "}";
}

// The union of the four player records' keys; each record ignores those it does not have.
const std::string PLAYER = R"({
    "user_id": 1042, "web_token": "wt-5f2a", "email": "asha@example.com", "social_id": "",
    "login_type": "mobile", "fullname": "Asha Rao", "player_name": "FastRider7",
    "phone": "9876543210", "wallet_balance": 250, "winning_balance": 120,
    "usable_balance": 130, "total_winning_balance": 900,
    "profile_pic": "https://cdn.example.com/p/1042.png", "referral_code": "ASHA42",
    "language": "en", "push_notification_status": "Y", "email_verification_status": "Y",
    "status": "Active", "auth_key": "k-3b9e", "device_token": "tok-1", "device_type": "A",
    "device_name": "Pixel 7", "device_unique_id": "u-77", "processor_type": "arm64",
    "system_memory": 3712, "os_version": "Android 14", "app_version": "1.4.2",
    "races": {"total": 31, "win": 18, "lose": 13}})";

// Fills the fields that all four player records share, with the values PLAYER carries. It is a
// template because it relies only on the member names being the same in each type. Fields that
// just some of the records have are left for AccountCases to set, and changing a value here means
// changing it in PLAYER too.
template <typename Player>
Player CommonPlayer() {
    // The braces zero the numeric members, so a field the caller does not set still has a defined
    // value when the records are compared.
    Player p{};
    p.UserId = 1042;
    p.Email = "asha@example.com";
    p.LoginType = "mobile";
    p.Fullname = "Asha Rao";
    p.PlayerName = "FastRider7";
    p.Phone = "9876543210";
    // The three balances differ from one another (120 + 130 = 250), so a record that read one
    // balance from another's key would not compare equal.
    p.WalletBalance = 250;
    p.WinningBalance = 120;
    p.UsableBalance = 130;
    p.TotalWinningBalance = 900;
    p.ProfilePic = "https://cdn.example.com/p/1042.png";
    p.ReferralCode = "ASHA42";
    p.Language = "en";
    p.PushNotificationStatus = "Y";
    p.AuthKey = "k-3b9e";
    p.DeviceToken = "tok-1";
    p.DeviceType = "A";
    p.DeviceName = "Pixel 7";
    p.DeviceUniqueId = "u-77";
    p.ProcessorType = "arm64";
    p.SystemMemory = 3712;
    p.OsVersion = "Android 14";
    p.AppVersion = "1.4.2";
    return p;
}

std::vector<RecordCase> AccountCases() {
    // All four player records decode the same PLAYER text, and only the extras differ. web_token
    // and races are expected for auto login and profile, EmailVerificationStatus for auto login
    // and verify, and Status for profile and update.
    auto autoLogin = CommonPlayer<AutoLoginData>();
    autoLogin.web_token = "wt-5f2a";
    autoLogin.EmailVerificationStatus = "Y";
    // Positional: total, win, lose, matching 31 = 18 + 13 in the reply. The JSON side is matched
    // by key, so only this side depends on member order.
    autoLogin.races = {31, 18, 13};
    auto profile = CommonPlayer<UserProfileData>();
    profile.web_token = "wt-5f2a";
    // This is the text status inside the player object, separate from the numeric Status of the
    // envelope that Decodes fills in.
    profile.Status = "Active";
    profile.races = {31, 18, 13};
    auto verified = CommonPlayer<VerifyOtpData>();
    verified.EmailVerificationStatus = "Y";
    auto updated = CommonPlayer<UpdateProfileData>();
    updated.Status = "Active";
    return {
        Decodes<SignUpDataParser>("SignUp", Reply(1, "OTP sent", R"({"phone":"9876543210"})"), 1,
                                  "OTP sent", SignupData{"9876543210"}),
        Decodes<ResendOtpDataParser>("ResendOtp",
                                     Reply(1, "OTP resent", R"({"phone":"9876543210"})"), 1,
                                     "OTP resent", OtpData{"9876543210"}),
        Decodes<VerifyOtpDataParser>("VerifyOtp", Reply(1, "Verified", PLAYER), 1, "Verified",
                                     verified),
        Decodes<AutoLoginDataParser>("AutoLogin", Reply(1, "Welcome back", PLAYER), 1,
                                     "Welcome back", autoLogin),
        Decodes<UserProfile>("UserProfile", Reply(1, "Profile", PLAYER), 1, "Profile", profile),
        Decodes<UpdateProfileDataParser>("UpdateProfile", Reply(1, "Updated", PLAYER), 1, "Updated",
                                         updated),
        Decodes<SendEmailOtpDataParser>(
            "SendEmailOtp",
            Reply(1, "Code sent", R"({"email":"asha@example.com","code_validation_time":300})"), 1,
            "Code sent", SendEmailOtpData{"asha@example.com", 300}),
    };
}

// Shared by two records. BettingAmounts expects the first six values of each entry and has to
// ignore users_waiting and running_games, while BetAmountSelection expects those two as well, as
// 4, 12 and 0, 3. The amounts 18.5 and 92.25 have exact binary forms, so comparing them as floats
// with == is reliable.
const std::string ENTRIES = R"([
    {"betting_amount_id": 3, "betting_title": "Silver", "betting_amount": 10,
     "winning_amount": 18.5, "race_time": 120, "race_distance": 5,
     "users_waiting": 4, "running_games": 12},
    {"betting_amount_id": 4, "betting_title": "Gold", "betting_amount": 50,
     "winning_amount": 92.25, "race_time": 180, "race_distance": 8,
     "users_waiting": 0, "running_games": 3}])";

std::vector<RecordCase> RaceCases() {
    // mode, track and vehicle_type arrive as text and must decode to the enumerators of the same
    // spelling. race_type stays a plain string here: despite its key, it is mode that becomes the
    // RaceType value.
    const std::string checkPrivate = R"({"room_code": "R-88", "private_room_code": "K7Q2ZP",
        "mode": "TimeEvent", "track": "Desert", "vehicle_type": "Car", "betting_amount_id": 4,
        "betting_amount": 50, "race_type": "Private", "winning_amount": 92.25})";
    // Here data is an array, and both amounts are quoted, so they are expected as the strings
    // "10.00" and "18.50" with their trailing zeros. In the private room reply above, the same
    // keys carry numbers.
    const std::string matchmaking = R"([{"betting_amount_id": 3, "mode": "TargetSet",
        "track": "Snow", "vehicle_type": "Bike", "room_code": "R-12", "betting_amount": "10.00",
        "winning_amount": "18.50"}])";
    // RequestForRace has two rows because join_ticket may be absent: without the key the read must
    // still succeed and leave the ticket empty, and with it the text must come through unchanged.
    // In UpdateRaceTimer the inner status is the string "COMPLETED" although the envelope's status
    // is the number 1, so the two levels must not be mixed up.
    return {
        Decodes<BettingAmounts>("BettingAmounts", Reply(1, "", ENTRIES), 1, "",
                                std::vector<BettingAmountsDatum>{{3, "Silver", 10, 18.5f, 120, 5},
                                                                 {4, "Gold", 50, 92.25f, 180, 8}}),
        Decodes<BetAmountSelectionDataParser>(
            "BetAmountSelection", Reply(1, "", ENTRIES), 1, "",
            std::vector<BetAmountSelectionData>{{3, "Silver", 10, 18.5f, 120, 5, 4, 12},
                                                {4, "Gold", 50, 92.25f, 180, 8, 0, 3}}),
        Decodes<MatchmakingDataParser>(
            "Matchmaking", Reply(1, "", matchmaking), 1, "",
            std::vector<MatchmakingData>{{3, RaceType::TargetSet, ThemeType::Snow,
                                          VehicleType::Bike, "R-12", "10.00", "18.50"}}),
        Decodes<RequestForRace>("RequestForRace",
                                Reply(1, "ok", R"({"unique_room_code":"URC-5521"})"), 1, "ok",
                                RequestForRaceData{"URC-5521", ""}),
        Decodes<RequestForRace>(
            "RequestForRaceWithTicket",
            Reply(1, "ok",
                  R"({"unique_room_code":"URC-5521","join_ticket":"v1.7.URC5521.2.9.ab"})"),
            1, "ok", RequestForRaceData{"URC-5521", "v1.7.URC5521.2.9.ab"}),
        Decodes<UpdateRaceTimer>("UpdateRaceTimer",
                                 Reply(1, "", R"({"status":"COMPLETED","user_id_winner":"1042"})"),
                                 1, "", UpdateRaceTimerData{"COMPLETED", "1042"}),
        Decodes<RaceEndDataParser>("RaceEnd", Reply(1, "You won", R"({"winning_amount":18})"), 1,
                                   "You won", RaceEndData{18}),
        Decodes<CreatePrivateRaceDataParser>("CreatePrivateRace",
                                             Reply(1, "", R"({"private_room_code":"K7Q2ZP"})"), 1,
                                             "", CreatePrivateRaceData{"K7Q2ZP"}),
        Decodes<CheckPrivateRoomDataParser>(
            "CheckPrivateRoom", Reply(1, "", checkPrivate), 1, "",
            CheckPrivateRoomData{"R-88", "K7Q2ZP", RaceType::TimeEvent, ThemeType::Desert,
                                 VehicleType::Car, 4, 50, "Private", 92.25f}),
    };
}

std::vector<RecordCase> WalletCases() {
    // One payload serves both CreateToken and UpdatePaymentStatus, which are expected to decode to
    // the same data. The amount and the four payment flags are quoted, so they remain strings
    // rather than numbers or booleans.
    const std::string token = R"({"transaction_token": "tt-1", "transaction_order_id": "ord-9",
        "transaction_amount": "100.00", "webhook_url": "https://pay.example.com/hook",
        "payment_methods": "upi,card", "payment_mode": "PROD", "app_id": "app-3",
        "currency": "INR", "isUpiIntent": "1", "isAmazonPay": "0", "isGpay": "1",
        "isPhonePe": "0"})";
    // Positional, in the same order as the keys above. The last four entries are isUpiIntent,
    // isAmazonPay, isGpay and isPhonePe.
    const CreateTokenData tokenData{"tt-1",     "ord-9", "100.00", "https://pay.example.com/hook",
                                    "upi,card", "PROD",  "app-3",  "INR",
                                    "1",        "0",     "1",      "0"};
    // A fragment, not valid JSON by itself: it has no braces and ends in a comma. It therefore has
    // to come right after the opening brace and before another key.
    const std::string balances = R"("wallet_balance": 250.5, "winning_balance": 120.25,
        "usable_balance": 130.25, "total_winning_balance": 900,)";
    // The closing fragment, with neither a leading nor a trailing comma, so the text before it
    // must supply the separator. The numbers agree with each other: page 2 of size 10 skips (2 -
    // 1) * 10 = 10 records, 25 records need 3 pages, and page 2 is not the last, hence "Y".
    const std::string paging = R"("page": 2, "page_size": 10, "skip_records": 10,
        "total_records": 25, "max_page_num": 3, "is_have_more_records": "Y")";
    // The key wallet_histroy_message is spelled the way the record reads it, so the spelling in
    // the reply and in the record can only change together. The amount is a quoted string, while
    // created_at is a bare number.
    const std::string wallet = "{" + balances + R"("records": [{"wallet_history_id": 77,
        "amount": "10.00", "transaction_type": "DEBIT", "wallet_history_type": "RACE_ENTRY",
        "wallet_histroy_message": "Entry for race R-12", "created_at": 1766400000}],)" +
                               paging + "}";
    const std::string withdrawal = "{" + balances + R"("records": [{"withdrawal_id": 5,
        "transaction_amount": "500.00", "transaction_currency": "INR",
        "transaction_status": "PENDING", "transaction_order_id": "wd-5",
        "transaction_payment_mode": "UPI", "transaction_message": "Queued",
        "admin_approval": "N", "created_at": 1766400100}],)" +
                                   paging + "}";
    // The id 9000000001 is larger than any 32-bit integer, signed or unsigned, so this row fails
    // if the member is narrowed. Unlike in the wallet history, amount is a number here, and no
    // balances come before the records.
    const std::string referral = R"({"total_referee_game_bonus": 45, "records": [
        {"wallet_history_id": 9000000001, "amount": 5, "created_at": 1766400200,
         "player_id": 2001, "player_name": "Kabir"}],)" +
                                 paging + "}";
    // The first milestone has a whole bonus and the second a fractional one, so 37.5 would be lost
    // if the member became an integer.
    const std::string bonus = R"({"top_tagline": "Play more, earn more", "list_note": "Daily",
        "bottom_tagline": "T&C apply", "bonus_milestones": [{"games_counter": 10, "bonus": 5},
        {"games_counter": 50, "bonus": 37.5}]})";
    // filter must decode to the LeaderboardFilter enumerator, whereas date is kept as text and is
    // not parsed.
    const std::string bonusBoard = R"({"date": "2026-12-22", "filter": "WEEKLY", "records": [
        {"rank": 1, "user_id": 1042, "bonus_amount": 300, "fullname": "Asha Rao",
         "player_name": "FastRider7", "profile_pic": "https://cdn.example.com/p/1042.png",
         "total_race_count": 31}]})";
    // UserBalance expects three balances, while the two history records expect
    // total_winning_balance as a fourth. In the histories, the inner braces form the list of
    // records, here with a single row, and the six values after it are the paging fields in the
    // order of the paging fragment. Aggregates are filled by position, so reordering members in a
    // record means reordering the values here.
    return {
        Decodes<UserBalance>(
            "UserBalance",
            Reply(1, "",
                  R"({"wallet_balance":250.5,"winning_balance":120.25,"usable_balance":130.25})"),
            1, "", UserBalanceData{250.5f, 120.25f, 130.25f}),
        Decodes<CreateTokenResponse>("CreateToken", Reply(1, "", token), 1, "", tokenData),
        Decodes<UpdatePaymentStatusResponse>("UpdatePaymentStatus",
                                             Reply(1, "Payment successful", token), 1,
                                             "Payment successful", tokenData),
        Decodes<WalletHistoryDataParser>("WalletHistory", Reply(1, "", wallet), 1, "",
                                         WalletHistoryData{250.5f,
                                                           120.25f,
                                                           130.25f,
                                                           900,
                                                           {{77, "10.00", "DEBIT", "RACE_ENTRY",
                                                             "Entry for race R-12", 1766400000}},
                                                           2,
                                                           10,
                                                           10,
                                                           25,
                                                           3,
                                                           "Y"}),
        Decodes<WithdrawalHistoryDataParser>(
            "WithdrawalHistory", Reply(1, "", withdrawal), 1, "",
            WithdrawalHistoryData{
                250.5f,
                120.25f,
                130.25f,
                900,
                {{5, "500.00", "INR", "PENDING", "wd-5", "UPI", "Queued", "N", 1766400100}},
                2,
                10,
                10,
                25,
                3,
                "Y"}),
        Decodes<ReferralBonusHistory>(
            "ReferralBonusHistory", Reply(1, "", referral), 1, "",
            ReferralBonusHistoryData{
                45, {{9000000001, 5, 1766400200, 2001, "Kabir"}}, 2, 10, 10, 25, 3, "Y"}),
        Decodes<BonusDataParser>(
            "Bonus", Reply(1, "", bonus), 1, "",
            BonusData{"Play more, earn more", "Daily", "T&C apply", {{10, 5}, {50, 37.5f}}}),
        Decodes<BonusLeaderboardDataParser>(
            "BonusLeaderboard", Reply(1, "", bonusBoard), 1, "",
            BonusLeaderboardData{"2026-12-22",
                                 LeaderboardFilter::WEEKLY,
                                 {{1, 1042, 300, "Asha Rao", "FastRider7",
                                   "https://cdn.example.com/p/1042.png", 31}}}),
    };
}

std::vector<RecordCase> ConfigurationAndContentCases() {
    // Keys come in two styles, upper case and lower snake case, and each has to match exactly. The
    // enabled switches are the number 1, not true. 1.5 and 0.75 are the fractional values, both
    // exact in binary, so they survive the float comparison.
    const std::string configuration = R"({"RACE_MODE_TARGET_SET_ENABLED": 1,
        "RACE_MODE_TIME_EVENT_ENABLED": 1, "MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST": 100,
        "UPDATE_RACE_TIMER_AFTER_MINUTES": 2, "FAKE_APP_ONLINE_USERS_COUNT": 750,
        "APP_PAYMENT_GATEWAY_ENABLED": 1, "PG_DISABLED_MINIMUM_APP_VERSION": 1.5,
        "RACE_RECENTER_COUNT_BREAKDOWN": 25, "RACES_COUNT_FOR_ENABLE_BIKE_MODE": 15,
        "CELEBRITY_SPLASH_SCREEN_ENABLED": 1,
        "CELEBRITY_SPLASH_SCREEN_FILE_URL": "https://cdn.example.com/splash.png",
        "MAX_ALLOWED_PING_LATENCY": 0.75, "MAX_WAIT_TIME_FOR_OPPONENT_AFTER_GAME_START": 45,
        "WEB_SUPPORT_BASE_URL": "https://support.example.com/", "MATCH_MAKING_TIME": 240,
        "hash_key": "AB:CD", "summary_key": "sum-1", "bundle_id": "com.example.korvane"})";
    // The same page feeds three records, so its page_code of GAME_RULES also appears under terms
    // and bank transfer. That shows decoding does not depend on the code matching the operation.
    // The markup in page_content is expected back as plain text.
    const std::string page =
        R"({"page_code":"GAME_RULES","page_title":"Game rules","page_content":"<p>Race</p>"})";
    // The single-page counterpart of the wallet paging: page 1 skips 0 records, one record needs
    // one page, and the more-records flag is "N".
    const std::string faq = R"({"records": [{"faq_question": "How do I withdraw?",
        "faq_answer": "From the wallet."}], "page": 1, "page_size": 10, "skip_records": 0,
        "total_records": 1, "max_page_num": 1, "is_have_more_records": "N"})";
    // The two player shapes order their members differently: my_data is expected as user id, rank,
    // total (1042, 7, 900), but a leaderboard row starts with rank, then user id (1, 2001, 15000).
    // These are all numbers, so swapping them in the expected value would still compile and only
    // show up as a failed comparison.
    const std::string leaderboard = R"({"races": {"total": 31, "win": 18, "lose": 13},
        "my_data": {"user_id": 1042, "rank": 7, "total_winning_balance": 900},
        "leaderboard": [{"rank": 1, "user_id": 2001, "total_winning_balance": 15000,
        "fullname": "Kabir Singh", "player_name": "Kab", "profile_pic": "", "total_race_count": 410}],
        "page": 1, "page_size": 10, "skip_records": 0, "total_records": 1, "max_page_num": 1,
        "is_have_more_records": "N"})";
    // The stake is a number but winning_amount is a quoted string, so the expected row holds 10
    // and "18.00". The opponant_ keys are spelled as the record reads them and must stay in step
    // with it.
    const std::string history = R"({"records": [{"race_id": 501, "room_code": "URC-5521",
        "status": "COMPLETED", "race_type": "Public", "opponant_id": 2001,
        "opponant_name": "Kabir", "betting_amount": 10, "winning_amount": "18.00",
        "winning_status": 1, "created_at": 1766400300}], "page": 1, "page_size": 10,
        "skip_records": 0, "total_records": 1, "max_page_num": 1, "is_have_more_records": "N"})";
    // The common expected content, which each of the three page records wraps in its own data
    // type.
    ContentPage rules{"GAME_RULES", "Game rules", "<p>Race</p>"};
    // For the paged records, the outermost braces are the data object, the next the list and the
    // innermost one row. The paging values follow as page, page size, skipped, total, last page
    // and the more-records flag.
    return {
        Decodes<AppConfigurationDataParser>(
            "AppConfiguration", Reply(1, "", configuration), 1, "",
            AppConfigurationData{
                1, 1, 100, 2, 750, 1, 1.5f, 25, 15, 1, "https://cdn.example.com/splash.png", 0.75f,
                45, "https://support.example.com/", 240, "AB:CD", "sum-1", "com.example.korvane"}),
        Decodes<TermsandCondition>("TermsandCondition", Reply(1, "", page), 1, "",
                                   TermsandConditionData{rules}),
        Decodes<GameRulesDataParser>("GameRules", Reply(1, "", page), 1, "", GameRulesData{rules}),
        Decodes<BankTransferDataParser>("BankTransfer", Reply(1, "", page), 1, "",
                                        BankTransferData{rules}),
        Decodes<ContactDetails>(
            "ContactDetails",
            Reply(1, "", R"({"email":"help@example.com","phone":"+91 80 4000 0000"})"), 1, "",
            ContactDetailsData{"help@example.com", "+91 80 4000 0000"}),
        Decodes<FaqDataParser>(
            "Faq", Reply(1, "", faq), 1, "",
            FAQData{{{"How do I withdraw?", "From the wallet."}}, 1, 10, 0, 1, 1, "N"}),
        Decodes<LeaderboardDataParser>(
            "Leaderboard", Reply(1, "", leaderboard), 1, "",
            LeaderboardData{{31, 18, 13},
                            {1042, 7, 900},
                            {{1, 2001, 15000, "Kabir Singh", "Kab", "", 410}},
                            1,
                            10,
                            0,
                            1,
                            1,
                            "N"}),
        Decodes<RaceHistoryDataParser>(
            "RaceHistory", Reply(1, "", history), 1, "",
            RaceHistoryData{{{501, "URC-5521", "COMPLETED", "Public", 2001, "Kabir", 10, "18.00", 1,
                              1766400300}},
                            1,
                            10,
                            0,
                            1,
                            1,
                            "N"}),
    };
}

// Joins the groups in a fixed order. A new builder function has to be added to the list below, or
// its rows are never registered and nothing reports their absence.
std::vector<RecordCase> AllCases() {
    std::vector<RecordCase> cases;
    // The braced list deduces one function pointer type, so every builder must take no arguments
    // and return the same vector type. The vector returned by part() lives until its inner loop
    // ends, which makes it fine to move the rows out of it.
    for (auto part : {AccountCases, RaceCases, WalletCases, ConfigurationAndContentCases})
        for (auto& c : part())
            cases.push_back(std::move(c));
    return cases;
}

// Has no state of its own; it only ties the parameter type to the suite, so rows cannot influence
// one another through the fixture.
class ReplyRecordsTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ReplyRecordsTest, RealisticReplyDecodesToExpectedValues) {
    // An ASSERT that fails inside the closure leaves only the closure, but the failure is still
    // recorded against this test. Code added after this call would run even then.
    GetParam().check();
}

// The row name becomes the last part of the test name, such as
// Records/ReplyRecordsTest.RealisticReplyDecodesToExpectedValues/SignUp. GoogleTest requires these
// names to be unique, non-empty and made of letters, digits or underscores, which is why the
// second RequestForRace row has a name of its own. PLAYER and ENTRIES are defined earlier in this
// file, so they are initialised before AllCases can run from here.
INSTANTIATE_TEST_SUITE_P(Records, ReplyRecordsTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace Korvane::Tests
