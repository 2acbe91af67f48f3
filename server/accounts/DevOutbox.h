#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace KorvaneServer {

class ApiRouter;

// Where one-time codes go instead of an SMS or e-mail gateway. With --dev the messages are kept
// in memory (never on disk, never in the log) and readable at GET /dev/outbox?to=...; without it
// they are dropped and only the fact of a send, with a masked recipient, is logged.
class DevOutbox {
public:
    DevOutbox(bool keepMessages, std::size_t capacity)
        : keepMessages(keepMessages), capacity(capacity) {}

    void Send(const std::string& channel, const std::string& recipient, const std::string& body,
              const std::string& code, std::int64_t now);
    /// Messages to `recipient`, oldest first.
    nlohmann::json MessagesTo(const std::string& recipient) const;
    /// Registers GET /dev/outbox; only called with --dev.
    void Register(ApiRouter& router);

    /// "******3210": enough to tell recipients apart in a log line.
    static std::string Mask(const std::string& recipient);

private:
    struct Message {
        std::string channel, recipient, body, code;
        std::int64_t sentAt = 0;
    };
    bool keepMessages;
    std::size_t capacity;
    mutable std::mutex mutex;
    std::deque<Message> messages;
};

}  // namespace KorvaneServer
