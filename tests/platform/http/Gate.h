#pragma once
// Keeps requests in flight in the HTTP client tests: a fake-server handler that waits until the
// test opens the gate. Destroying the gate opens it, so no handler waits past the test.
#include "support/HttpsFake.h"

#include <chrono>
#include <future>
#include <mutex>
#include <string>

namespace httptest {

class Gate {
public:
    ~Gate() { Open(); }
    void Open() {
        std::call_once(opened, [this] { promise.set_value(); });
    }
    /// A handler that waits at the gate (at most a few seconds), then answers 200 `body`.
    support::HttpsFake::Handler Hold(std::string body = "held") {
        std::shared_future<void> wait = future;
        return [wait, body](const support::HttpsFake::Request&) {
            wait.wait_for(std::chrono::seconds(5));
            return support::HttpsFake::Reply{200, body, "text/plain", {}, {}};
        };
    }

private:
    std::promise<void> promise;
    std::shared_future<void> future = promise.get_future().share();
    std::once_flag opened;
};

}  // namespace httptest
