/*
 * Hands requests from the main thread to a curl loop on a worker thread and brings the replies
 * back. Send records the callbacks in `pending` and queues a transfer in `incoming`; Run takes it
 * into its own `active` map, drives it through curl and pushes the response to `completed`, from
 * which Poll matches it to `pending` by id. The queues and the stop flag share one mutex, while
 * progress travels through atomics. Because callbacks stay in `pending`, erasing an entry there
 * silences a request whatever the worker is still doing with it.
 */
#include "platform/http/HttpClient.h"

#include "platform/engine/Assert.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/NetworkActivity.h"
#include "platform/http/HttpTransfer.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

HttpClient* currentClient = nullptr;
std::once_flag curlInitOnce;

struct Completed {
    HttpClient::RequestId id;
    HttpResponse response;
};

}  // namespace

struct HttpClient::Impl {
    // Main thread only.
    struct Pending {
        std::function<void(HttpResponse)> onDone;
        std::function<void(std::uint64_t, std::uint64_t)> onProgress;
        std::shared_ptr<HttpTransfer::Progress> progress;
        std::uint64_t progressSeen = 0;  ///< the progress version last delivered
        NetworkActivity::Scope activity;
    };

    explicit Impl(Engine& e) : engine(e) {}

    void Run();
    void TakeCommands(std::unordered_map<RequestId, std::unique_ptr<HttpTransfer>>& active);
    void CollectFinished(std::unordered_map<RequestId, std::unique_ptr<HttpTransfer>>& active);
    void PushCompleted(RequestId id, HttpResponse response);
    void DeliverProgress();

    Engine& engine;
    Engine::HookId hook = 0;
    // Used by the I/O thread from its start until it is joined; meanwhile the main thread calls
    // only curl_multi_wakeup on it, which curl allows from another thread.
    CURLM* multi = nullptr;
    std::thread io;
    RequestId nextId = 0;
    std::unordered_map<RequestId, Pending> pending;

    // Shared with the I/O thread, under `mutex`.
    std::mutex mutex;
    std::condition_variable completedReady;
    std::vector<std::unique_ptr<HttpTransfer>> incoming;
    std::vector<RequestId> cancelled;
    std::deque<Completed> completed;
    bool stopping = false;
};

void HttpClient::Impl::Run() {
    std::unordered_map<RequestId, std::unique_ptr<HttpTransfer>> active;
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
        }
        TakeCommands(active);
        int running = 0;
        curl_multi_perform(multi, &running);
        CollectFinished(active);
        // Wakes early for new commands (curl_multi_wakeup) and for curl's own timers.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi handle before `active` goes out of scope, because destroying a
    // transfer cleans up its easy handle.
    for (auto& [id, transfer] : active)
        curl_multi_remove_handle(multi, transfer->Easy());
}

void HttpClient::Impl::TakeCommands(
    std::unordered_map<RequestId, std::unique_ptr<HttpTransfer>>& active) {
    std::vector<std::unique_ptr<HttpTransfer>> adds;
    std::vector<RequestId> cancels;
    {
        // Swapping keeps the lock short: Prepare and the curl calls below run without it, so Send
        // and Cancel barely wait.
        std::lock_guard lock(mutex);
        adds.swap(incoming);
        cancels.swap(cancelled);
    }
    // Adds first: a request cancelled in the same frame it was sent is in this batch too.
    for (auto& transfer : adds) {
        std::string problem = transfer->Prepare();
        if (!problem.empty()) {
            // A transfer that cannot start still answers through `completed`, so its callback runs
            // from Poll and never from inside Send.
            PushCompleted(transfer->Id(), HttpTransfer::Failure(problem, ""));
            continue;
        }
        curl_multi_add_handle(multi, transfer->Easy());
        const RequestId id = transfer->Id();
        active.emplace(id, std::move(transfer));
    }
    for (RequestId id : cancels) {
        auto it = active.find(id);
        if (it == active.end()) continue;
        curl_multi_remove_handle(multi, it->second->Easy());
        active.erase(it);
    }
}

void HttpClient::Impl::CollectFinished(
    std::unordered_map<RequestId, std::unique_ptr<HttpTransfer>>& active) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Copied out first, because curl_multi_remove_handle invalidates `message`.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(multi, message->easy_handle);
        if (!transfer) continue;
        const RequestId id = transfer->Id();
        PushCompleted(id, transfer->Finish(result));
        active.erase(id);
    }
}

void HttpClient::Impl::PushCompleted(RequestId id, HttpResponse response) {
    {
        std::lock_guard lock(mutex);
        completed.push_back({id, std::move(response)});
    }
    completedReady.notify_all();
}

void HttpClient::Impl::DeliverProgress() {
    struct Report {
        RequestId id;
        std::uint64_t received, expected;
    };
    std::vector<Report> reports;
    for (auto& [id, p] : pending) {
        if (!p.onProgress) continue;
        // Pairs with the release increment in HttpTransfer::OnProgress, so the counters read below
        // are at least as new as this version. Updates between polls merge: if the version went
        // from 3 to 7, one report carries the latest numbers.
        const std::uint64_t version = p.progress->version.load(std::memory_order_acquire);
        if (version == p.progressSeen) continue;
        p.progressSeen = version;
        reports.push_back({id, p.progress->received.load(), p.progress->expected.load()});
    }
    // A callback may send or cancel (even itself): look each one up again, call a copy.
    for (const Report& r : reports) {
        auto it = pending.find(r.id);
        if (it == pending.end()) continue;
        const auto onProgress = it->second.onProgress;
        onProgress(r.received, r.expected);
    }
}

HttpClient::HttpClient(Engine& engine) : impl(std::make_unique<Impl>(engine)) {
    std::call_once(curlInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl->multi = curl_multi_init();
    KV_ASSERT(impl->multi, "curl_multi_init failed");
    // Started only once the multi handle exists, as Run uses it without a check.
    impl->io = std::thread([this] { impl->Run(); });
    impl->hook = engine.AddHook(EnginePhase::Input, [this] { Poll(); });
}

// The order matters. The hook goes first so that the engine no longer calls Poll; then the flag is
// set, and the wakeup ends a poll that could otherwise sleep for up to a second. Only after the
// join may this thread touch `incoming` without the lock and free the multi handle. Entries left
// in `pending` die with `impl`, their callbacks uncalled.
HttpClient::~HttpClient() {
    impl->engine.RemoveHook(impl->hook);
    {
        std::lock_guard lock(impl->mutex);
        impl->stopping = true;
    }
    curl_multi_wakeup(impl->multi);
    impl->io.join();
    impl->incoming.clear();
    curl_multi_cleanup(impl->multi);
    if (currentClient == this) currentClient = nullptr;
}

HttpClient* HttpClient::Current() {
    return currentClient;
}

void HttpClient::SetCurrent(HttpClient* client) {
    currentClient = client;
}

Future<HttpResponse> HttpClient::Send(HttpRequest request) {
    auto [future, completion] = Future<HttpResponse>::Make();
    // The request id is not kept, so abandoning the future does not cancel the transfer: it runs
    // to its end and the response is then dropped.
    Send(std::move(request), [completion = completion](HttpResponse response) mutable {
        if (!completion.Abandoned()) completion.Complete(std::move(response));
    });
    return std::move(future);
}

HttpClient::RequestId HttpClient::Send(HttpRequest request,
                                       std::function<void(HttpResponse)> onDone) {
    const RequestId id = ++impl->nextId;
    auto progress = std::make_shared<HttpTransfer::Progress>();
    // Progress is reported on the main thread only, so the callback stays here.
    auto onProgress = std::move(request.onProgress);
    request.onProgress = nullptr;
    const bool wantsProgress = static_cast<bool>(onProgress);
    impl->pending.emplace(id, Impl::Pending{std::move(onDone), std::move(onProgress), progress, 0,
                                            NetworkActivity::Scope{}});
    auto transfer =
        std::make_unique<HttpTransfer>(id, std::move(request), std::move(progress), wantsProgress);
    {
        std::lock_guard lock(impl->mutex);
        impl->incoming.push_back(std::move(transfer));
    }
    curl_multi_wakeup(impl->multi);
    return id;
}

void HttpClient::Cancel(RequestId id) {
    if (impl->pending.erase(id) == 0) return;
    {
        std::lock_guard lock(impl->mutex);
        impl->cancelled.push_back(id);
    }
    curl_multi_wakeup(impl->multi);
}

int HttpClient::InFlight() const {
    return static_cast<int>(impl->pending.size());
}

void HttpClient::Poll() {
    KV_PROFILE_SCOPE("HttpClient::Poll");
    std::deque<Completed> batch;
    {
        std::lock_guard lock(impl->mutex);
        batch.swap(impl->completed);
    }
    // Runs before the completions, while finished requests still have their entries in `pending`,
    // so their last progress is reported ahead of their response.
    impl->DeliverProgress();
    for (Completed& c : batch) {
        auto it = impl->pending.find(c.id);
        if (it == impl->pending.end()) continue;  // cancelled meanwhile
        // Moved out and erased before the call, so the callback may send or cancel, which changes
        // the map, and InFlight no longer counts this request. `done` holds an activity scope
        // until the callback has returned.
        Impl::Pending done = std::move(it->second);
        impl->pending.erase(it);
        if (done.onDone) done.onDone(std::move(c.response));
    }
}

bool HttpClient::WaitForCompletion(double maxSeconds) {
    std::unique_lock lock(impl->mutex);
    // The predicate is tested before sleeping, so an already queued completion returns at once.
    // One belonging to a cancelled request counts too, so true does not promise that Poll will run
    // a callback.
    return impl->completedReady.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                         [this] { return !impl->completed.empty(); });
}

}  // namespace platform
