/*
 * Runs one flow file against the live engine and turns the outcome into an exit code. RunFlowFile
 * loads the flow, makes an `advance` function that ticks one frame, loads the scene and gives the
 * steps to a FlowRunner, together with callbacks for the outbox and for screenshots.
 * ReadOutboxCode calls the same `advance` while it waits for its HTTP reply, so frames go on
 * during a network step. The callbacks refer to locals and parameters of RunFlowFile and must not
 * outlive that call.
 */
#include "app/FlowRun.h"

#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "app/CommandLine.h"
#include "app/Flow.h"
#include "app/FlowRunner.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/render/Renderer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace Korvane::App {

namespace {

// Percent-encodes each byte except letters, digits and - . _ ~, so "+91 9" becomes "%2B91%209" and
// a plus sign cannot arrive as a blank. Looping over unsigned char keeps isalnum defined for bytes
// above 127.
std::string QueryEscaped(std::string_view text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

}  // namespace

/// The development outbox of the configured server, over the same pinned-key check as the
/// game's own requests. The request runs on the HTTP client's thread; frames keep the engine
/// (and the client's delivery) going meanwhile.
platform::Outcome<std::string> ReadOutboxCode(const std::function<void()>& advance,
                                              const std::string& to, double timeout) {
    using Result = platform::Outcome<std::string>;
    platform::HttpClient* client = platform::HttpClient::Current();
    if (!client) return Result::Failure("no HTTP client");
    std::string base = platform::BuildSettings::GetString("productionBaseUrl");
    // Trailing slashes go, so that the path appended below does not start with two. A base of only
    // slashes ends up empty and fails like a missing one.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (base.empty()) return Result::Failure("no server base address configured");
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Get;
    request.url = base + "/dev/outbox?to=" + QueryEscaped(to);
    request.certificateHandler =
        std::make_shared<AcceptAllCertificatesSignedWithASpecificKeyPublicKey>();
    // The wait below lasts one second longer than this, 11 for a timeout of 10, so the client can
    // report its own timeout first. With a timeout of 0 or less the wait is bounded at 30 seconds.
    request.timeoutSeconds = timeout;
    // The callback writes into this local, so each way out of the function without a reply cancels
    // the request first.
    std::optional<platform::HttpResponse> reply;
    const auto id = client->Send(std::move(request), [&reply](platform::HttpResponse response) {
        reply = std::move(response);
    });
    // A real network wait, so a wall-clock bound even when frames run fast.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(timeout > 0 ? timeout + 1 : 30);
    try {
        while (!reply && std::chrono::steady_clock::now() < deadline) {
            advance();
            std::this_thread::yield();
        }
    } catch (...) {
        // A frame function that ends the run (a bot stopped) must not leave the reply's
        // callback pointing at this frame's variable.
        client->Cancel(id);
        throw;
    }
    if (!reply) {
        client->Cancel(id);
        return Result::Failure("no reply in time");
    }
    if (!reply->Succeeded()) return Result::Failure(reply->error);
    // With exceptions switched off, a body that is not JSON gives a discarded value, for which
    // is_object() is false, so it gets the same message as a reply of the wrong shape.
    const nlohmann::json body = nlohmann::json::parse(reply->body, nullptr, false);
    if (!body.is_object() || !body.contains("data") || !body["data"].is_object())
        return Result::Failure("unreadable outbox reply (is the server running with --dev?)");
    // A missing latest_code reads as an empty text and is reported as no code sent.
    const std::string code = body["data"].value("latest_code", "");
    if (code.empty()) return Result::Failure("no code sent to that address");
    return Result::Success(code);
}

// Returns 2 when the flow could not be started (unreadable file, scene that does not register), 1
// when a step failed and 0 when it passed.
int RunFlowFile(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& options) {
    auto flow = LoadFlowFile(options.flow);
    if (!flow) {
        platform::Log::Error("flow failed: {}", flow.Error());
        return 2;
    }
    platform::FrameClock clock(options.fast ? platform::FrameClock::Mode::Fast
                                            : platform::FrameClock::Mode::Real);
    // Each frame asks for the target rate anew, so a change made by a scene counts from the next
    // frame on.
    auto advance = [&] { engine.Tick(clock.NextFrame(engine.time.targetFrameRate)); };
    if (!flow.Value().scene.empty()) {
        const std::string& scene = flow.Value().scene;
        // A scene that is already registered is used as it is; only an unknown name is looked up
        // in the scene files.
        if (!engine.scenes.IsRegistered(scene)) {
            if (auto registered = platform::SceneFiles::Register(engine, scene); !registered) {
                platform::Log::Error("flow failed: {}: scene {}: {}", options.flow, scene,
                                     registered.Error());
                return 2;
            }
        }
        engine.scenes.LoadScene(scene);
    }
    // The first frame applies the load, the second starts the scene's components.
    advance();
    advance();
    FlowRunner runner(ui, advance);
    runner.SetOutboxReader([&advance](const std::string& to, double timeout) {
        return ReadOutboxCode(advance, to, timeout);
    });
    // The screenshot callback is set only when a renderer draws pixels, as there is no image to
    // write otherwise.
    if (platform::Renderer* renderer = platform::Renderer::Current();
        renderer && renderer->DrawsPixels()) {
        runner.SetScreenshotTaker([renderer, &options](const std::string& name) {
            const auto path = ScreenshotPath(options, name);
            if (!renderer->Capture(path))
                return platform::Outcome<void>::Failure("screenshot " + path.string() +
                                                        " could not be written");
            platform::Log::Info("screenshot: {}", path.string());
            return platform::Outcome<void>::Success();
        });
    }
    auto result = runner.Run(flow.Value());
    if (!result) {
        platform::Log::Error("flow failed: {}", result.Error());
        return 1;
    }
    // The time shown is the engine's, which in fast mode can be far more than the seconds that
    // really passed.
    platform::Log::Info("flow passed: {} ({} steps, {:.2f} s simulated)", options.flow,
                        flow.Value().steps.size(), engine.time.unscaledTime);
    return 0;
}

}  // namespace Korvane::App
