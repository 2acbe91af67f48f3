#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"
#include "server/races/Entry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace KorvaneServer {

class Transaction;

// The entry amounts per vehicle type, with live counts of players waiting and races running.
class EntryCatalog {
public:
    explicit EntryCatalog(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

    /// An active entry; nothing when the id is unknown.
    static std::optional<Entry> Find(Transaction& tx, std::int64_t id);
    /// The entry of `betting_amount_id`; throws InputError when it is unknown.
    static Entry Require(Transaction& tx, std::int64_t id);

private:
    ApiReply List(const ApiRequest& form);
    ServiceContext ctx;
};

}  // namespace KorvaneServer
