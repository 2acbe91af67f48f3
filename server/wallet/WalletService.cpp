/*
 * Answers a logged-in player's requests for balances and ledger history, turning stored paise into
 * rupees for the reply. Both handlers only read, each inside one transaction, so the figures in a
 * reply belong to the same moment.
 */
#include "server/wallet/WalletService.h"

#include "server/core/Money.h"
#include "server/core/Paging.h"
#include "server/core/ServerConfig.h"
#include "server/db/Database.h"

#include <fmt/format.h>

#include <cstdlib>

namespace KorvaneServer {

// With 500 paise added, 200 won and 50 bonus, the wallet balance covers 700 and the usable balance
// 750. The prizes come from the caller because they cannot be derived from the balances: winnings
// shrink when spent or withdrawn.
void WalletService::WriteBalances(nlohmann::json& data, const Balances& balances,
                                  std::int64_t prizes) {
    data["wallet_balance"] = Money::Rupees(balances.Total());
    data["winning_balance"] = Money::Rupees(balances.winning);
    data["usable_balance"] = Money::Rupees(balances.Usable());
    data["total_winning_balance"] = Money::Rupees(prizes);
}

void WalletService::Register(ApiRouter& router) {
    router.AfterAuth("get_current_balance",
                     [this](const ApiRequest&, const Caller& c) { return Balance(c); });
    router.AfterAuth("wallet_history",
                     [this](const ApiRequest& f, const Caller& c) { return History(f, c); });
}

ApiReply WalletService::Balance(const Caller& caller) {
    Transaction tx(ctx.db);
    const Balances balances = Ledger::Read(tx, caller.userId);
    tx.Commit();
    return ApiReply::Ok("Balance", {{"wallet_balance", Money::Rupees(balances.Total())},
                                    {"winning_balance", Money::Rupees(balances.winning)},
                                    {"usable_balance", Money::Rupees(balances.Usable())}});
}

ApiReply WalletService::History(const ApiRequest& form, const Caller& caller) {
    Paging paging;
    paging.page = form.Page();
    paging.pageSize = ctx.config.historyPageSize;
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    Statement& count = db.Prepare("SELECT COUNT(*) FROM ledger WHERE user_id = ?1");
    count.Bind(caller.userId);
    // The total counts all of the player's rows, not just the requested page.
    paging.total = count.Step() ? count.Int(0) : 0;

    nlohmann::json records = nlohmann::json::array();
    // The three bucket changes are added up, so an entry paid with 50 bonus and 150 added money
    // shows as one amount of -200. Ordering by id keeps pages in a fixed order.
    Statement& rows = db.Prepare(
        "SELECT id, d_deposit + d_winning + d_bonus, kind, message, created_at FROM ledger "
        "WHERE user_id = ?1 ORDER BY id DESC LIMIT ?2 OFFSET ?3");
    rows.Bind(caller.userId, paging.pageSize, paging.Skip());
    while (rows.Step()) {
        // The sign is written separately from the absolute value, so -25000 gives a single minus.
        // A zero amount counts as a credit with a plus.
        const std::int64_t amount = rows.Int(1);
        records.push_back({{"wallet_history_id", rows.Int(0)},
                           // Signed: the client colours a row by its amount's first character.
                           {"amount", fmt::format("{}{}", amount >= 0 ? '+' : '-',
                                                  Money::RupeesText(std::llabs(amount)))},
                           {"transaction_type", amount >= 0 ? "CREDIT" : "DEBIT"},
                           {"wallet_history_type", rows.Text(2)},
                           {"wallet_histroy_message", rows.Text(3)},
                           {"created_at", rows.Int(4)}});
    }
    nlohmann::json data;
    // Read in the same transaction as the rows, so the balances match the history shown.
    WriteBalances(data, Ledger::Read(tx, caller.userId), Ledger::TotalPrizes(tx, caller.userId));
    data["records"] = records;
    paging.WriteTo(data);
    tx.Commit();
    return ApiReply::Ok("Wallet history", data);
}

}  // namespace KorvaneServer
