#pragma once
// Lets a server reply reach its screen or popup only while that element still exists: the
// request's task belongs to the API manager and may finish after a scene change.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace Korvane::UI {

class ReplyGuard {
public:
    using Callback = std::function<void(std::string_view)>;

    /// The handler, run only while this guard (and so its owner) lives.
    Callback Wrap(Callback handler) const {
        return [alive = std::weak_ptr<int>(token),
                handler = std::move(handler)](std::string_view text) {
            if (alive.lock()) handler(text);
        };
    }

private:
    std::shared_ptr<int> token = std::make_shared<int>(0);
};

}  // namespace Korvane::UI
