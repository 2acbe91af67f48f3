#pragma once
// The HTTP client tests' fixture: a fake HTTPS server, an engine in simulated time and a client
// polled by it, plus helpers that run frames until a reply arrives.
#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "support/HttpsFake.h"
#include "tests/platform/http/Gate.h"
#include "tests/platform/http/RecordingHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace httptest {

class HttpClientFixture : public ::testing::Test {
protected:
    support::HttpsFake fake;  // first: destroyed last, after every client
    Gate gate;
    platform::Simulation sim{60};
    platform::HttpClient client{sim.engine()};

    std::string Url(const std::string& path) const { return fake.BaseUrl() + path; }

    /// Ticks frames until `done` holds, waiting on the transport between frames; bounded by
    /// wall-clock time so a failure cannot hang the run.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 5) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client.WaitForCompletion(0.005);
            sim.Step();
        }
        return true;
    }

    /// Waits without running frames (nothing is delivered meanwhile), bounded like RunUntil.
    static bool WaitWithoutFrames(const std::function<bool()>& done, double wallSeconds = 5) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

    platform::HttpResponse SendAndWait(platform::HttpRequest request) {
        std::optional<platform::HttpResponse> reply;
        client.Send(std::move(request), [&](platform::HttpResponse r) { reply = std::move(r); });
        EXPECT_TRUE(RunUntil([&] { return reply.has_value(); })) << "no reply in time";
        return reply.value_or(platform::HttpResponse{});
    }

    static platform::HttpRequest Get(std::string url) {
        platform::HttpRequest request;
        request.method = platform::HttpMethod::Get;
        request.url = std::move(url);
        return request;
    }
    static platform::HttpRequest Post(std::string url, platform::FormBody form) {
        platform::HttpRequest request;
        request.url = std::move(url);
        request.form = std::move(form);
        return request;
    }
    /// The fake's certificate is self-signed: accept it the way a key pin would.
    static platform::HttpRequest Pinned(platform::HttpRequest request) {
        request.certificateHandler = std::make_shared<RecordingHandler>(true);
        return request;
    }
};

}  // namespace httptest
