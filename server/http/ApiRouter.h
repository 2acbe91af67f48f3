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

class AddressLimiter;
class SessionStore;

// Maps endpoint names to handlers under /beforeauth/ and /afterauth/, limits before-login calls
// per client address, checks the login key of after-login calls (status 3 when it is missing,
// not live or only in the query string) and turns every outcome, including bad input and
// internal faults, into the reply envelope.
class ApiRouter {
public:
    using PublicHandler = std::function<ApiReply(const ApiRequest&)>;
    using PlayerHandler = std::function<ApiReply(const ApiRequest&, const Caller&)>;

    ApiRouter(httplib::Server& server, SessionStore& sessions, AddressLimiter& limiter)
        : server(server), sessions(sessions), limiter(limiter) {}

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
    /// The raw value of `name` in a form-encoded body; empty when absent. Login keys are hex, so
    /// no decoding is needed; an encoded key is simply not a live key.
    static std::string BodyField(const httplib::Request& request, std::string_view name);

private:
    using RawHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
    /// POST `path` with the form body read and parsed up to the body limit.
    void PostForm(const std::string& path, RawHandler handler);
    static void Run(httplib::Response& response, const std::function<ApiReply()>& handler);

    httplib::Server& server;
    SessionStore& sessions;
    AddressLimiter& limiter;
};

}  // namespace KorvaneServer
