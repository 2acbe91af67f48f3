#pragma once
// How a screen or popup asks the server: the loading overlay goes up when the request is sent
// and down when its answer comes; the answer reaches the caller only while the caller's guard
// lives; a reply is read into its record, and a failure or a reply that cannot be read becomes
// a message. Nothing is sent while the server calls are off.
#include "api/APIManager.h"
#include "api/records/JsonRecord.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ReplyGuard.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace UISystem {
class Popup;
class Screen;
}  // namespace UISystem

namespace Korvane::UI {

class ServerRequest {
public:
    /// Where a request's messages go, and what a reply that is no record shows (nothing when
    /// empty).
    struct Messages {
        std::function<void(const std::string&)> show;
        std::string unreadable;
    };
    /// Messages over the screen the popup is open on when they come.
    static Messages Over(const UISystem::Popup& popup, std::string unreadable = {});
    /// Messages over `screen` (the current screen when null).
    static Messages Over(UISystem::Screen* screen, std::string unreadable = {});

    /// Raises the overlay and calls `send(api, onReply, onFailed)`. Its answer, while `guard`
    /// lives, lowers the overlay; a reply read as `Record` goes to `onRecord`, one that is no
    /// record shows `messages.unreadable`, a failure shows its text. False (nothing raised or
    /// sent) while the server calls are off.
    template <typename Record, typename Sender, typename OnRecord>
    static bool Send(const ReplyGuard& guard, Messages messages, Sender&& send, OnRecord onRecord) {
        return SendAndRead(
            guard, std::move(messages), std::forward<Sender>(send),
            [](std::string_view reply) { return ReadRecord<Record>(reply); }, std::move(onRecord));
    }

    /// Send with the caller's own reader: `read(reply)` gives an optional value, and no value
    /// counts as a reply that is no record.
    template <typename Sender, typename Reader, typename OnRead>
    static bool SendAndRead(const ReplyGuard& guard, Messages messages, Sender&& send, Reader read,
                            OnRead onRead) {
        if (!ServerCallsOn()) return false;
        ShowLoading();
        std::function<void(const std::string&)> showError = messages.show;
        std::forward<Sender>(send)(
            *APIManager::Instance,
            guard.Wrap([messages = std::move(messages), read = std::move(read),
                        onRead = std::move(onRead)](std::string_view reply) {
                HideLoading();
                if (auto value = read(reply))
                    onRead(*value);
                else if (!messages.unreadable.empty() && messages.show)
                    messages.show(messages.unreadable);
            }),
            guard.Wrap([showError = std::move(showError)](std::string_view error) {
                HideLoading();
                if (showError) showError(std::string(error));
            }));
        return true;
    }
};

}  // namespace Korvane::UI
