#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

namespace KorvaneServer {

// Private rooms: a short code (6 characters of an alphabet without look-alikes) that stands for
// a multiplayer room and its race settings, valid for a configured lifetime.
class PrivateRoomService {
public:
    static constexpr std::string_view CODE_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    static constexpr std::size_t CODE_LENGTH = 6;

    explicit PrivateRoomService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

private:
    ApiReply Create(const ApiRequest& form, const Caller& caller);
    ApiReply Check(const ApiRequest& form);

    ServiceContext ctx;
};

}  // namespace KorvaneServer
