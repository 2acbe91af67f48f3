#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace httplib {
class SSLClient;
}

namespace KorvaneServer::Testing {

// A client of the server API over one keep-alive HTTPS connection, as the game client talks to
// it: form posts, JSON replies. Verifies the server against `caCertPath` when one is given.
class ApiClient {
public:
    using Form = std::map<std::string, std::string>;

    struct Reply {
        int http = 0;         ///< HTTP status; 0 when the transport failed
        nlohmann::json body;  ///< null when the body is not JSON

        int Status() const { return body.is_object() ? body.value("status", -1) : -1; }
        std::string Message() const { return body.is_object() ? body.value("message", "") : ""; }
        const nlohmann::json& Data() const;
    };

    struct Player {
        std::int64_t userId = 0;
        std::string authKey;
        std::string phone;
    };

    ApiClient(int port, const std::string& caCertPath);
    ~ApiClient();

    Reply Post(const std::string& path, const Form& form);
    Reply Get(const std::string& path);
    Reply Before(const std::string& endpoint, const Form& form) {
        return Post("/beforeauth/" + endpoint, form);
    }
    /// An after-login call with `auth_key` added to the form.
    Reply After(const std::string& endpoint, const std::string& authKey, Form form = {});

    /// The latest code the development outbox holds for `to` (empty when none).
    std::string OutboxCode(const std::string& to);
    /// Signs up and verifies a new player through the outbox; throws std::runtime_error when a
    /// step fails.
    Player SignUp(const std::string& phone, const std::string& playerName,
                  const std::string& referralCode = "");
    /// Adds money through the gateway simulator; throws when the credit is refused.
    void Deposit(const Player& player, const std::string& rupees);

private:
    std::unique_ptr<httplib::SSLClient> client;
};

}  // namespace KorvaneServer::Testing
