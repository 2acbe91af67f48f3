#pragma once

#include "server/http/ApiReply.h"
#include "server/http/ApiRequest.h"
#include "server/http/Caller.h"

#include <cstdint>
#include <functional>
#include <string>

namespace httplib {
class Server;
struct Response;
struct Request;
}  // namespace httplib

namespace KorvaneServer {

class SessionStore;

// Maps endpoint names to handlers under /beforeauth/ and /afterauth/, checks the login key of
// after-login calls (status 3 when it is missing or not live) and turns every outcome, including
// bad input and internal faults, into the reply envelope.
class ApiRouter {
public:
    using PublicHandler = std::function<ApiReply(const ApiRequest&)>;
    using PlayerHandler = std::function<ApiReply(const ApiRequest&, const Caller&)>;

    ApiRouter(httplib::Server& server, SessionStore& sessions)
        : server(server), sessions(sessions) {}

    /// POST /beforeauth/<name>; also GET when `allowGet`.
    void BeforeAuth(const std::string& name, PublicHandler handler, bool allowGet = false);
    /// POST /afterauth/<name>, with the caller identified by `auth_key`.
    void AfterAuth(const std::string& name, PlayerHandler handler);
    /// Any other POST path (the gateway, development endpoints); `pattern` may hold groups.
    void Post(const std::string& pattern,
              std::function<ApiReply(const ApiRequest&, const httplib::Request&)> handler);
    void Get(const std::string& pattern,
             std::function<ApiReply(const ApiRequest&, const httplib::Request&)> handler);

    static void Write(httplib::Response& response, const ApiReply& reply, int httpStatus = 200);

private:
    static void Run(httplib::Response& response, const std::function<ApiReply()>& handler);

    httplib::Server& server;
    SessionStore& sessions;
};

}  // namespace KorvaneServer
