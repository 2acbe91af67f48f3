#include "server/withdrawals/WithdrawalService.h"

#include "server/core/Clock.h"
#include "server/core/Money.h"
#include "server/core/Paging.h"
#include "server/core/ServerConfig.h"
#include "server/core/Validation.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"
#include "server/wallet/Ledger.h"
#include "server/wallet/WalletService.h"
#include "server/withdrawals/WithdrawalDecision.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <cmath>

namespace KorvaneServer {
namespace {

// Keeps enough for the player to recognise the target: "player@upi" becomes "pl***@upi", and
// account 123456789012 becomes "XXXX9012". A UPI id must contain '@' and an account number must
// have at least four characters, otherwise substr throws std::out_of_range. Request therefore
// validates the destination before it gets here, and History masks what Request stored.
std::string MaskDestination(const std::string& mode, const std::string& destination) {
    if (mode == "UPI") {
        const std::size_t at = destination.find('@');
        return destination.substr(0, std::min<std::size_t>(2, at)) + "***" + destination.substr(at);
    }
    return "XXXX" + destination.substr(destination.size() - 4);
}

// The debit and the refund of one withdrawal share this text, for example "withdrawal:7". They do
// not collide as duplicates because their ledger kinds differ.
std::string Ref(std::int64_t id) {
    return "withdrawal:" + std::to_string(id);
}

}  // namespace

std::int64_t WithdrawalService::MinimumPaise(Transaction& tx) {
    Statement& read = tx.Db().Prepare(
        "SELECT value FROM app_config WHERE key = 'MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST'");
    // A missing row, text that is not JSON and a JSON value that is not a number all give 0, which
    // means no minimum applies.
    if (!read.Step()) return 0;
    // With exceptions switched off, a parse error yields a discarded value, which the is_number
    // test below rejects.
    const nlohmann::json value = nlohmann::json::parse(read.Text(0), nullptr, false);
    read.Reset();
    if (!value.is_number()) return 0;
    // Rounding matters because 1.15 * 100.0 is slightly under 115 in binary floating point; a
    // plain cast would give 114 paise.
    return static_cast<std::int64_t>(std::llround(value.get<double>() * 100.0));
}

void WithdrawalService::Register(ApiRouter& router) {
    router.AfterAuth("add_withdrawal_request",
                     [this](const ApiRequest& f, const Caller& c) { return Request(f, c); });
    router.AfterAuth("get_withdrawal_history",
                     [this](const ApiRequest& f, const Caller& c) { return History(f, c); });
    if (!ctx.dev) return;
    router.Post(R"(/dev/withdrawals/(\d{1,15})/(approve|reject))",
                [this](const ApiRequest& form, const httplib::Request& request) {
                    return Decide(std::stoll(request.matches[1]), request.matches[2] == "approve",
                                  form.OptionalText("reason", 200));
                });
}

ApiReply WithdrawalService::Request(const ApiRequest& form, const Caller& caller) {
    const std::optional<std::int64_t> amount = Money::ParseRupees(form.Text("amount", 16));
    const std::string mode = form.Text("transaction_payment_mode", 8);
    // The amount is in paise from here on. Zero and negative values stop here; a negative one
    // would turn the debit below into a credit.
    if (!amount || *amount <= 0) return ApiReply::Fail("Please enter a valid amount");
    std::string destination;
    std::string ifsc;
    if (mode == "UPI") {
        destination = form.Text("upi_id", 100);
        if (!Validation::IsUpiId(destination)) return ApiReply::Fail("Please enter a valid UPI id");
    } else if (mode == "BANK") {
        destination = form.Text("bank_account_no", 32);
        ifsc = Validation::Upper(form.Text("bank_ifsc_code", 16));
        if (!Validation::IsBankAccountNumber(destination)) {
            return ApiReply::Fail("Please enter a valid bank account number");
        }
        if (!Validation::IsIfsc(ifsc)) return ApiReply::Fail("Please enter a valid IFSC code");
    } else {
        throw InputError("transaction_payment_mode must be UPI or BANK");
    }

    // Opened after the form checks, so malformed input costs no database work. The minimum, the
    // balance and the writes below then belong to one transaction.
    Transaction tx(ctx.db);
    const std::int64_t minimum = MinimumPaise(tx);
    if (*amount < minimum) {
        return ApiReply::Fail("Minimum withdrawal amount is " + Money::RupeesText(minimum) +
                              " Rs.");
    }
    // Compares with the winnings bucket alone, since deposits and bonus cannot be withdrawn. Apply
    // repeats the test when it takes the money.
    if (*amount > Ledger::Read(tx, caller.userId).winning) {
        return ApiReply::Fail("You can withdraw at most your winnings");
    }
    const std::int64_t now = ctx.clock.Now();
    Database& db = tx.Db();
    // order_ref starts empty because it is derived from the row id, which exists only after the
    // insert. The update below fills it in: id 42 becomes "WD100042".
    db.Prepare(
          "INSERT INTO withdrawals (user_id, amount_paise, mode, destination, ifsc, state, "
          "order_ref, created_at) VALUES (?1, ?2, ?3, ?4, ?5, 'PENDING', '', ?6)")
        .Bind(caller.userId, *amount, mode, destination, ifsc, now)
        .Run();
    const std::int64_t id = db.LastInsertId();
    db.Prepare("UPDATE withdrawals SET order_ref = ?2 WHERE id = ?1")
        .Bind(id, "WD" + std::to_string(100000 + id))
        .Run();
    // The debit is taken now, while the request is still PENDING, so the same winnings cannot be
    // requested twice. Movement lists deposit, winning, bonus, hence the middle value. If the
    // ledger refuses, the return skips Commit, because a withdrawal row must not be kept without
    // its debit.
    if (Ledger::Apply(tx, caller.userId, "WITHDRAWAL", Ref(id), Movement{0, -*amount, 0},
                      "Withdrawal to " + MaskDestination(mode, destination),
                      now) != Ledger::Result::Applied) {
        return ApiReply::Fail("You can withdraw at most your winnings");
    }
    tx.Commit();
    // Logged after the commit, so the line stands for a stored request. It names ids and leaves
    // the destination out.
    spdlog::info("withdrawal {} of user {} requested", id, caller.userId);
    return ApiReply::Ok("Withdrawal request of " + Money::RupeesText(*amount) +
                            " Rs. submitted, it will be processed soon",
                        {{"withdrawal_id", id}});
}

ApiReply WithdrawalService::History(const ApiRequest& form, const Caller& caller) {
    Paging paging;
    paging.page = form.Page();
    paging.pageSize = ctx.config.historyPageSize;
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    Statement& count = db.Prepare("SELECT COUNT(*) FROM withdrawals WHERE user_id = ?1");
    count.Bind(caller.userId);
    paging.total = count.Step() ? count.Int(0) : 0;
    Statement& rows = db.Prepare(
        "SELECT id, amount_paise, state, order_ref, mode, destination, created_at "
        "FROM withdrawals WHERE user_id = ?1 ORDER BY id DESC LIMIT ?2 OFFSET ?3");
    rows.Bind(caller.userId, paging.pageSize, paging.Skip());
    nlohmann::json records = nlohmann::json::array();
    while (rows.Step()) {
        const std::string state = rows.Text(2);
        const std::string mode = rows.Text(4);
        // The state goes out twice: transaction_status renames APPROVED to SUCCESS and passes
        // PENDING and REJECTED through, while admin_approval carries the stored word unchanged.
        records.push_back({{"withdrawal_id", rows.Int(0)},
                           {"transaction_amount", Money::RupeesText(rows.Int(1))},
                           {"transaction_currency", "INR"},
                           {"transaction_status", state == "APPROVED" ? "SUCCESS" : state},
                           {"transaction_order_id", rows.Text(3)},
                           {"transaction_payment_mode", mode},
                           {"transaction_message", "To " + MaskDestination(mode, rows.Text(5))},
                           {"admin_approval", state},
                           {"created_at", rows.Int(6)}});
    }
    nlohmann::json data;
    // Pending requests are already missing from these balances, as their amount was debited when
    // they were made.
    WalletService::WriteBalances(data, Ledger::Read(tx, caller.userId),
                                 Ledger::TotalPrizes(tx, caller.userId));
    data["records"] = records;
    paging.WriteTo(data);
    tx.Commit();
    return ApiReply::Ok("Withdrawal history", data);
}

ApiReply WithdrawalService::Decide(std::int64_t withdrawalId, bool approve,
                                   const std::string& reason) {
    using WithdrawalDecision::Outcome;
    const WithdrawalDecision::Result result =
        WithdrawalDecision::Decide(ctx.db, withdrawalId, approve, reason, ctx.clock.Now());
    if (result.outcome == Outcome::Unknown) return ApiReply::Fail("Unknown withdrawal");
    if (result.outcome == Outcome::AlreadyDecided) {
        return ApiReply::Fail("This withdrawal was already " + result.state);
    }
    return ApiReply::Ok(approve ? "Withdrawal approved" : "Withdrawal rejected",
                        {{"withdrawal_id", withdrawalId}, {"state", result.state}});
}

}  // namespace KorvaneServer
