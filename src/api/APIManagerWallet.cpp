// The wallet operations: balance, payments, withdrawals, histories and bonuses.
#include "api/APIManager.h"
#include "api/ApiRoutes.h"

#include "core/EnumNames.h"

namespace Korvane {
namespace {

// Gives the form its own copy of the text, so the caller's view needs to stay valid just until the
// method returns.
std::string Text(std::string_view text) {
    return std::string(text);
}

}  // namespace

void APIManager::GetUserBalance(Callback onSuccess, Callback onFailed) {
    Post(ApiRoutes::GetUserBalance, AfterAuthForm(), std::move(onSuccess), std::move(onFailed));
}

// The amount stays text from caller to form. Nothing here parses, rounds or reformats it, so
// "100.50" is sent exactly like that.
void APIManager::CreatePaymentToken(std::string_view amount, Callback onSuccess,
                                    Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("amount", Text(amount));
    Post(ApiRoutes::CreatePaymentToken, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Passes the result of a payment on field by field. The eight values share one type, so the
// compiler does not notice two swapped arguments; keep the order of the call in step with this
// list. The field names are in camel case, unlike the other wallet requests, and are part of what
// the server reads.
void APIManager::UpdatePaymentStatus(std::string_view orderId, std::string_view orderAmount,
                                     std::string_view referenceId, std::string_view txStatus,
                                     std::string_view paymentMode, std::string_view txMsg,
                                     std::string_view txTime, std::string_view signature,
                                     Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("orderId", Text(orderId))
        .Add("orderAmount", Text(orderAmount))
        .Add("referenceId", Text(referenceId))
        .Add("txStatus", Text(txStatus))
        .Add("paymentMode", Text(paymentMode))
        .Add("txMsg", Text(txMsg))
        .Add("txTime", Text(txTime))
        .Add("signature", Text(signature));
    // The form is moved into Post, so any further field has to be added before this line.
    Post(ApiRoutes::UpdatePaymentStatus, std::move(form), std::move(onSuccess),
         std::move(onFailed));
}

// One method serves both ways of paying out. The amount and the mode are sent in either case, and
// the mode decides which account details go with them.
void APIManager::WithdrawRequest(WithdrawRequestType withdrawRequestType, std::string_view amount,
                                 std::string_view upiID, std::string_view bankAccountNumber,
                                 std::string_view ifscCode, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("amount", Text(amount))
        .Add("transaction_payment_mode", Text(EnumName(withdrawRequestType)));
    // BANK sends the account number and IFSC code and ignores upiID. Any other type sends upiID
    // and ignores the bank details, so a new enumerator would be treated as UPI until it gets its
    // own branch. The details in use are not checked for being empty.
    if (withdrawRequestType == WithdrawRequestType::BANK)
        form.Add("bank_account_no", Text(bankAccountNumber)).Add("bank_ifsc_code", Text(ifscCode));
    else
        form.Add("upi_id", Text(upiID));
    Post(ApiRoutes::WithdrawRequest, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Fetches one page per call and keeps no position, so the caller counts the pages.
void APIManager::GetWalletHistory(int page, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("page", static_cast<long long>(page));
    Post(ApiRoutes::GetWalletHistory, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Same form as GetWalletHistory, with the route alone telling the two lists apart; each list needs
// its own page counter in the caller.
void APIManager::GetWithdrawalHistory(int page, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("page", static_cast<long long>(page));
    Post(ApiRoutes::GetWithdrawalHistory, std::move(form), std::move(onSuccess),
         std::move(onFailed));
}

void APIManager::GetReferralBonusHistory(int page, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("page", static_cast<long long>(page));
    Post(ApiRoutes::GetReferralBonusHistory, std::move(form), std::move(onSuccess),
         std::move(onFailed));
}

// No page or filter is sent: the request holds what AfterAuthForm supplies and nothing more.
void APIManager::GetBonusMilestone(Callback onSuccess, Callback onFailed) {
    Post(ApiRoutes::GetBonusMilestone, AfterAuthForm(), std::move(onSuccess), std::move(onFailed));
}

// Sends the filter as its EnumName text, as GetGameleaderboard does, but has no paging or previous
// rank.
void APIManager::GetBounsleaderboard(LeaderboardFilter filter, Callback onSuccess,
                                     Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("filter", Text(EnumName(filter)));
    Post(ApiRoutes::GetBounsleaderboard, std::move(form), std::move(onSuccess),
         std::move(onFailed));
}

}  // namespace Korvane
