/*
 * Drives the server over HTTPS for tests and turns each answer into a Reply, so that a broken
 * connection or a body that is not JSON shows up as a value and not as an exception. SignUp and
 * Deposit chain several calls, each feeding on data from the one before, and throw as soon as a
 * step fails.
 */
#include "server/testing/ApiClient.h"

#include <httplib.h>

#include <csignal>
#include <mutex>
#include <stdexcept>

namespace KorvaneServer::Testing {
namespace {

// A failed transport leaves http at 0 and the body null, which makes Status() return -1.
ApiClient::Reply Read(const httplib::Result& result) {
    ApiClient::Reply reply;
    if (!result) return reply;
    reply.http = result->status;
    // The last argument turns parse exceptions off; bad input yields a discarded value, replaced
    // by null below.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    if (reply.body.is_discarded()) reply.body = nullptr;
    return reply;
}

void Expect(const ApiClient::Reply& reply, const char* step) {
    if (reply.Status() != 1) {
        throw std::runtime_error(std::string(step) + " failed: " +
                                 (reply.body.is_null() ? "no reply" : reply.body.dump()));
    }
}

}  // namespace

// The result may refer into this reply, so the reply must outlive it.
const nlohmann::json& ApiClient::Reply::Data() const {
    // An empty object rather than null, so value() on a failed reply gives the fallback.
    static const nlohmann::json NONE = nlohmann::json::object();
    return body.is_object() && body.contains("data") && !body.at("data").is_null() ? body.at("data")
                                                                                   : NONE;
}

ApiClient::ApiClient(int port, const std::string& caCertPath)
    : client(std::make_unique<httplib::SSLClient>("127.0.0.1", port)) {
    // Writing to a server that was killed must fail the request, not end the test process.
    static std::once_flag ignorePipe;
    // The signal setting applies to the whole process, so one call serves all clients.
    std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });
    client->set_keep_alive(true);
    // Headers and body go out in two writes; without this each request waits for a delayed ACK.
    client->set_tcp_nodelay(true);
    client->set_read_timeout(30);
    if (caCertPath.empty()) {
        // Without a certificate path the server's certificate is accepted unchecked.
        client->enable_server_certificate_verification(false);
    } else {
        client->set_ca_cert_path(caCertPath.c_str());
        client->enable_server_certificate_verification(true);
    }
}

// Defined here, where httplib is included, because unique_ptr needs the complete SSLClient type to
// delete it.
ApiClient::~ApiClient() = default;

ApiClient::Reply ApiClient::Post(const std::string& path, const Form& form) {
    httplib::Params params(form.begin(), form.end());
    return Read(client->Post(path.c_str(), params));
}

ApiClient::Reply ApiClient::Get(const std::string& path) {
    return Read(client->Get(path.c_str()));
}

// The form is taken by value, so adding the key leaves the caller's copy alone.
ApiClient::Reply ApiClient::After(const std::string& endpoint, const std::string& authKey,
                                  Form form) {
    form["auth_key"] = authKey;
    return Post("/afterauth/" + endpoint, form);
}

std::string ApiClient::OutboxCode(const std::string& to) {
    // Encoding matters for phone numbers: a bare "+" in a query would be read as a space.
    const Reply reply = Get("/dev/outbox?to=" + httplib::detail::encode_query_param(to));
    return reply.Data().is_object() ? reply.Data().value("latest_code", "") : "";
}

// The order is fixed: signup has to come first so that the outbox holds a code for this phone, and
// verify_otp then returns the id and key used for later calls.
ApiClient::Player ApiClient::SignUp(const std::string& phone, const std::string& playerName,
                                    const std::string& referralCode) {
    Expect(Before("signup", {{"fullname", "Player " + playerName},
                             {"player_name", playerName},
                             {"email", playerName + "@example.com"},
                             {"phone", phone},
                             {"referral_code", referralCode},
                             {"device_type", "A"},
                             {"app_version", "0.1.0"}}),
           "signup");
    const Reply verified = Before("verify_otp", {{"phone", phone}, {"otp", OutboxCode(phone)}});
    Expect(verified, "verify_otp");
    return {verified.Data().value("user_id", std::int64_t{0}),
            verified.Data().value("auth_key", ""), phone};
}

// The order id and token from the first reply identify the payment at the checkout, which is told
// to succeed.
void ApiClient::Deposit(const Player& player, const std::string& rupees) {
    const Reply token = After("create_payment_token", player.authKey, {{"amount", rupees}});
    Expect(token, "create_payment_token");
    const Reply checkout =
        Post("/gateway/checkout", {{"order_id", token.Data().value("transaction_order_id", "")},
                                   {"token", token.Data().value("transaction_token", "")},
                                   {"outcome", "SUCCESS"}});
    Expect(checkout, "gateway checkout");
}

}  // namespace KorvaneServer::Testing
