#pragma once
// HTTP(S) on one curl multi handle, driven by the client's own I/O thread so that TLS handshakes
// never cost the frame. Any number of requests may be in flight; there is no queue. Each
// completes on the main thread, during the engine's input phase, into its own future or
// callback. While any request is in flight the process's NetworkActivity counter is held, so
// the fast clock follows the wall clock.
#include "platform/engine/Engine.h"
#include "platform/engine/Future.h"
#include "platform/http/HttpTypes.h"

#include <functional>
#include <memory>

namespace platform {

class HttpClient {
public:
    using RequestId = std::uint64_t;

    /// Installs a poll hook into the engine; the engine must outlive the client.
    explicit HttpClient(Engine& engine);
    ~HttpClient();  ///< aborts what is still in flight; no callback runs afterwards
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The client of the running program (set by whoever created it); null when none.
    static HttpClient* Current();
    static void SetCurrent(HttpClient* client);

    /// Awaitable form, for tasks: `HttpResponse r = co_await client.Send(std::move(req));`
    Future<HttpResponse> Send(HttpRequest request);
    /// Callback form; the callback runs once, on the main thread.
    RequestId Send(HttpRequest request, std::function<void(HttpResponse)> onDone);
    /// Drops a request; its callback never runs.
    void Cancel(RequestId id);

    int InFlight() const;
    /// Delivers what the transport finished (progress, then completions); the engine hook
    /// calls it every frame. The transfers themselves run on the client's I/O thread, so a
    /// poll costs the main thread only the callbacks it delivers.
    void Poll();
    /// For tests and tools that drive frames themselves: blocks until a completion is ready
    /// for the next Poll or `maxSeconds` pass; returns whether one is ready.
    bool WaitForCompletion(double maxSeconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
