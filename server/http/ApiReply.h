#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace KorvaneServer {

// The reply envelope every endpoint answers with: {"status", "message", "data"}.
struct ApiReply {
    /// Outcome codes the client acts on.
    static constexpr int FAILED = 0;
    static constexpr int SUCCESS = 1;
    static constexpr int LOGIN_INVALID = 3;
    static constexpr int SHOW_MESSAGE = 10;
    static constexpr int UPDATE_REQUIRED = 11;
    static constexpr int INSTALLATION_REFUSED = 12;

    int status = FAILED;
    std::string message;
    nlohmann::json data;  ///< null is written as null

    static ApiReply Ok(std::string message, nlohmann::json data = nullptr) {
        return {SUCCESS, std::move(message), std::move(data)};
    }
    static ApiReply Fail(std::string message, int status = FAILED) {
        return {status, std::move(message), nullptr};
    }

    nlohmann::json ToJson() const {
        return nlohmann::json{{"status", status}, {"message", message}, {"data", data}};
    }
};

}  // namespace KorvaneServer
