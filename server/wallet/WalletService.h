#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"
#include "server/wallet/Ledger.h"

namespace KorvaneServer {

// The balance and the wallet history (the ledger, newest first).
class WalletService {
public:
    explicit WalletService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

    /// wallet_balance, winning_balance, usable_balance (and total_winning_balance) in rupees.
    static void WriteBalances(nlohmann::json& data, const Balances& balances, std::int64_t prizes);

private:
    ApiReply Balance(const Caller& caller);
    ApiReply History(const ApiRequest& form, const Caller& caller);

    ServiceContext ctx;
};

}  // namespace KorvaneServer
