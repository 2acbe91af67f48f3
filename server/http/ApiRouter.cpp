/*
 * Registers handlers on the HTTP server, each wrapped in a lambda that builds an ApiRequest and
 * hands the call to Run, which turns the result or an exception into a reply. After-login routes
 * first resolve auth_key to a user id and reach their handler only if that succeeds. The lambdas
 * hold copies of the handlers but only a pointer to the session store, which must outlive the
 * routes.
 */
#include "server/http/ApiRouter.h"

#include "server/accounts/SessionStore.h"
#include "server/http/InputError.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

namespace KorvaneServer {

void ApiRouter::Write(httplib::Response& response, const ApiReply& reply, int httpStatus) {
    response.status = httpStatus;
    // Invalid UTF-8 can only come from stored data; replace it rather than fail the reply.
    response.set_content(
        reply.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
        "application/json");
}

// The InputError catch must stay first: it derives from std::exception, so the other order would
// answer bad input with a 500. As it stands, bad input gets HTTP 200 with status 0 in the body.
void ApiRouter::Run(httplib::Response& response, const std::function<ApiReply()>& handler) {
    try {
        Write(response, handler());
    } catch (const InputError& e) {
        Write(response, ApiReply::Fail(e.what()));
    } catch (const std::exception& e) {
        // The exception text goes to the log only; the client gets a fixed sentence.
        spdlog::error("request failed: {}", e.what());
        Write(response, ApiReply::Fail("Something went wrong, please try again later"), 500);
    }
}

void ApiRouter::BeforeAuth(const std::string& name, PublicHandler handler, bool allowGet) {
    // The handler is copied because this lambda outlives the call. The inner one can capture by
    // reference, since Run calls it before returning.
    auto run = [handler](const httplib::Request& request, httplib::Response& response) {
        Run(response, [&] { return handler(ApiRequest(request)); });
    };
    server.Post("/beforeauth/" + name, run);
    if (allowGet) server.Get("/beforeauth/" + name, run);
}

void ApiRouter::AfterAuth(const std::string& name, PlayerHandler handler) {
    // The router is a registration helper that may be gone when requests arrive: capture the
    // session store itself.
    SessionStore* store = &sessions;
    server.Post("/afterauth/" + name,
                [store, handler](const httplib::Request& request, httplib::Response& response) {
                    Run(response, [&] {
                        const ApiRequest form(request);
                        Caller caller;
                        try {
                            // Read as optional so that a missing key ends in LOGIN_INVALID below,
                            // not in the "is required" error with status 0.
                            caller.authKey = form.OptionalText("auth_key", 128);
                        } catch (const InputError&) {
                            caller.authKey.clear();  // a malformed key is simply not a live key
                        }
                        const std::optional<std::int64_t> user = store->Find(caller.authKey);
                        if (!user) {
                            return ApiReply::Fail("Your login has expired, please log in again",
                                                  ApiReply::LOGIN_INVALID);
                        }
                        caller.userId = *user;
                        return handler(form, caller);
                    });
                });
}

// Checks no login. The handler also gets the raw request, through which it can reach the groups
// matched by the pattern.
void ApiRouter::Post(const std::string& pattern,
                     std::function<ApiReply(const ApiRequest&, const httplib::Request&)> handler) {
    server.Post(pattern, [handler](const httplib::Request& request, httplib::Response& response) {
        Run(response, [&] { return handler(ApiRequest(request), request); });
    });
}

void ApiRouter::Get(const std::string& pattern,
                    std::function<ApiReply(const ApiRequest&, const httplib::Request&)> handler) {
    server.Get(pattern, [handler](const httplib::Request& request, httplib::Response& response) {
        Run(response, [&] { return handler(ApiRequest(request), request); });
    });
}

}  // namespace KorvaneServer
