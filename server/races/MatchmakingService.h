#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

namespace KorvaneServer {

// Open public rooms waiting for an opponent: registered by the room's master, removed on cancel
// or when the race record pairs the room, and forgotten after a configured lifetime.
class MatchmakingService {
public:
    explicit MatchmakingService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

private:
    ApiReply Create(const ApiRequest& form, const Caller& caller);
    ApiReply Remove(const ApiRequest& form, const Caller& caller);
    ApiReply List(const Caller& caller);

    ServiceContext ctx;
};

}  // namespace KorvaneServer
