#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

namespace KorvaneServer {

// The client's remote log lines and race activity records: stored with secrets blanked, never
// echoed back and never written to the server log.
class LogService {
public:
    static constexpr std::size_t MAX_LOG_LENGTH = 16 * 1024;  ///< bytes

    explicit LogService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

private:
    ApiReply AddLog(const ApiRequest& form, const Caller& caller);
    ApiReply RaceActivity(const ApiRequest& form, const Caller& caller);
    void Store(const Caller& caller, const char* kind, const std::string& roomCode,
               const std::string& body);

    ServiceContext ctx;
};

}  // namespace KorvaneServer
