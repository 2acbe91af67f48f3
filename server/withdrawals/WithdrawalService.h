#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

namespace KorvaneServer {

class Transaction;

// Withdrawals of winnings to a UPI id or a bank account. The amount leaves the winnings at once
// (held); approval pays it out, rejection returns it. Operators decide with `korvane-server
// admin`; with --dev the decisions are also endpoints: POST /dev/withdrawals/{id}/approve|reject.
class WithdrawalService {
public:
    explicit WithdrawalService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

    /// The configured minimum in paise (from the configuration table).
    static std::int64_t MinimumPaise(Transaction& tx);

private:
    ApiReply Request(const ApiRequest& form, const Caller& caller);
    ApiReply History(const ApiRequest& form, const Caller& caller);
    ApiReply Decide(std::int64_t withdrawalId, bool approve, const std::string& reason);

    ServiceContext ctx;
};

}  // namespace KorvaneServer
