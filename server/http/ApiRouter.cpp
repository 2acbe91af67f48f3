#include "server/http/ApiRouter.h"

#include "server/accounts/SessionStore.h"
#include "server/http/AddressLimiter.h"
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

std::string ApiRouter::BodyField(const httplib::Request& request, std::string_view name) {
    std::string_view body = request.body;
    while (!body.empty()) {
        const std::size_t end = std::min(body.find('&'), body.size());
        const std::string_view pair = body.substr(0, end);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
            pair[name.size()] == '=') {
            return std::string(pair.substr(name.size() + 1));
        }
        body.remove_prefix(std::min(end + 1, body.size()));
    }
    return {};
}

void ApiRouter::PostForm(const std::string& path, RawHandler handler) {
    server.Post(path, [handler](const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& reader) {
        // Read here rather than by the library, whose form limit (8 KB, built into it) is far
        // below the body limit. The library hands over the request it owns as const.
        auto& owned = const_cast<httplib::Request&>(request);
        const bool read = reader([&](const char* data, std::size_t length) {
            owned.body.append(data, length);
            return true;
        });
        if (!read) return;  // the status (413, 400) is set; the error handler writes the reply
        if (owned.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) ==
            0) {
            httplib::detail::parse_query_text(owned.body, owned.params);
        }
        handler(owned, response);
    });
}

void ApiRouter::BeforeAuth(const std::string& name, PublicHandler handler, bool allowGet) {
    AddressLimiter* admit = &limiter;
    auto run = [admit, handler](const httplib::Request& request, httplib::Response& response) {
        Run(response, [&] {
            if (!admit->Admit(request.remote_addr)) {
                return ApiReply::Fail(
                    "Too many requests from your network, please try again in a minute");
            }
            return handler(ApiRequest(request));
        });
    };
    PostForm("/beforeauth/" + name, run);
    if (allowGet) server.Get("/beforeauth/" + name, run);
}

void ApiRouter::AfterAuth(const std::string& name, PlayerHandler handler) {
    // The router is a registration helper that may be gone when requests arrive: capture the
    // session store itself.
    SessionStore* store = &sessions;
    PostForm("/afterauth/" + name,
             [store, handler](const httplib::Request& request, httplib::Response& response) {
                 Run(response, [&] {
                     const ApiRequest form(request);
                     Caller caller;
                     // Only the body: a key in the address ends up in logs and histories.
                     caller.authKey = BodyField(request, "auth_key");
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

void ApiRouter::Post(const std::string& pattern,
                     std::function<ApiReply(const ApiRequest&, const httplib::Request&)> handler) {
    PostForm(pattern, [handler](const httplib::Request& request, httplib::Response& response) {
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
