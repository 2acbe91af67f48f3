/*
 * Logs a masked line for a sent code and, when keepMessages is set, queues the full message in
 * memory, where the HTTP route looks it up by recipient. Send and MessagesTo share the deque under
 * one mutex, so they can run on different threads. Recipients must match exactly, character for
 * character.
 */
#include "server/accounts/DevOutbox.h"

#include "server/http/ApiRouter.h"
#include "server/http/InputError.h"

#include <spdlog/spdlog.h>

namespace KorvaneServer {

std::string DevOutbox::Mask(const std::string& recipient) {
    // Four characters or fewer are masked whole, since keeping the last four would show all of
    // them: "1234" becomes "****".
    const std::size_t keep = recipient.size() > 4 ? 4 : 0;
    return std::string(recipient.size() - keep, '*') + recipient.substr(recipient.size() - keep);
}

void DevOutbox::Send(const std::string& channel, const std::string& recipient,
                     const std::string& body, const std::string& code, std::int64_t now) {
    spdlog::info("{} code sent to {}", channel, Mask(recipient));
    if (!keepMessages) return;
    std::lock_guard lock(mutex);
    messages.push_back({channel, recipient, body, code, now});
    // The oldest messages go first; with a capacity of 0 the one just added goes too.
    while (messages.size() > capacity)
        messages.pop_front();
}

nlohmann::json DevOutbox::MessagesTo(const std::string& recipient) const {
    nlohmann::json list = nlohmann::json::array();
    std::lock_guard lock(mutex);
    for (const Message& message : messages) {
        if (message.recipient != recipient) continue;
        list.push_back({{"channel", message.channel},
                        {"to", message.recipient},
                        {"body", message.body},
                        {"code", message.code},
                        {"sent_at", message.sentAt}});
    }
    return list;
}

void DevOutbox::Register(ApiRouter& router) {
    router.Get("/dev/outbox", [this](const ApiRequest& form, const httplib::Request&) {
        const std::string to = form.Text("to", 128);
        nlohmann::json list = MessagesTo(to);
        nlohmann::json data{{"to", to}, {"messages", list}};
        // The list runs oldest first, so back() is the newest; it must not be called on an empty
        // array.
        data["latest_code"] = list.empty() ? "" : list.back().value("code", "");
        return ApiReply::Ok(list.empty() ? "No messages" : "Messages", data);
    });
}

}  // namespace KorvaneServer
