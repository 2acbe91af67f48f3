// Main-thread cost of HTTPS with 100 requests in flight against a local HTTPS server (the test
// fake, one TLS handshake per request because every request carries a certificate check, as
// the game's do). One iteration sends 100 requests and polls until all have completed; between
// polls the main thread waits for the transport at most 1 ms, standing in for the rest of a
// frame. Counters: poll_mean_us and poll_p99_us (one Poll), send_us (one Send), requests_per_s.
// Beside it, the same requests driven by curl_multi_perform on the main thread itself: what a
// poll would cost without the client's I/O thread (the TLS handshakes run inside perform).
#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "support/HttpsFake.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Sets the batch size, the value the fake server is built with and the request count behind
// requests_per_s.
constexpr int IN_FLIGHT = 100;
constexpr const char* REPLY = R"({"status":1,"message":"ok","data":{"wallet_balance":"250.00"}})";

// Accepts whatever certificate the fake presents, as long as some bytes arrive; an empty one is
// refused.
class AcceptAll : public platform::CertificateHandler {
public:
    bool ValidateCertificate(std::span<const std::uint8_t> der) override { return !der.empty(); }
};

// The second static exists for its initializer, which registers the reply exactly once, after the
// fake has been constructed. Later calls return the same server.
support::HttpsFake& Server() {
    static support::HttpsFake fake(IN_FLIGHT);
    static bool configured = [] {
        fake.SetReply("/api/balance", 200, REPLY);
        return true;
    }();
    (void)configured;
    return fake;
}

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Sorts the caller's samples in place, so their order in time is lost afterwards. The early return
// on an empty list protects the division and the index below.
void Report(benchmark::State& state, std::vector<double>& samples, const char* prefix,
            double seconds, double sends) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    state.counters[std::string(prefix) + "_mean_us"] = mean;
    // The index stays below the size: 200 samples give index 198, the second largest, and a single
    // sample gives index 0.
    state.counters[std::string(prefix) + "_p99_us"] = samples[samples.size() * 99 / 100];
    state.counters["requests_per_s"] = sends / seconds;
}

void BM_HttpClientPollWith100InFlight(benchmark::State& state) {
    support::HttpsFake& fake = Server();
    platform::Simulation sim(60);
    platform::HttpClient client(sim.engine());
    auto handler = std::make_shared<AcceptAll>();
    std::vector<double> polls, sends;
    int failed = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        int remaining = IN_FLIGHT;
        for (int i = 0; i < IN_FLIGHT; ++i) {
            platform::HttpRequest request;
            request.url = fake.BaseUrl() + "/api/balance";
            request.form = platform::FormBody().Add("user_id", 1000 + i).Add("app_key", "bench");
            request.certificateHandler = handler;
            // Taken after the request has been built, so the sample holds the cost of Send without
            // the form encoding.
            const auto before = Clock::now();
            // The callback changes plain local integers by reference. It therefore has to run on
            // this thread, and the loop below must bring remaining to 0 before the iteration ends
            // and the variable goes away.
            client.Send(std::move(request), [&](platform::HttpResponse r) {
                --remaining;
                failed += r.Succeeded() ? 0 : 1;
            });
            sends.push_back(Micros(Clock::now() - before));
        }
        while (remaining > 0) {
            // The wait of up to 1 ms lies outside the timed section, so a sample shows the work
            // done in Poll and not idle time.
            client.WaitForCompletion(0.001);
            const auto before = Clock::now();
            client.Poll();
            polls.push_back(Micros(Clock::now() - before));
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Report(state, polls, "poll", seconds, static_cast<double>(state.iterations()) * IN_FLIGHT);
    state.counters["send_us"] = std::accumulate(sends.begin(), sends.end(), 0.0) / sends.size();
    // Shows how the completions were spread out: 250 polls over 5 iterations are 50 per batch of
    // 100 requests.
    state.counters["polls_per_batch"] = static_cast<double>(polls.size()) / state.iterations();
    // Failures are counted during the loop and reported once at the end, so a single failed
    // request marks the whole run as an error.
    if (failed) state.SkipWithError("some requests failed");
}
BENCHMARK(BM_HttpClientPollWith100InFlight)->Unit(benchmark::kMillisecond)->UseRealTime();

// For OpenSSL a return of 1 means the certificate is accepted.
int AcceptLeaf(X509_STORE_CTX*, void*) {
    return 1;
}

// curl calls this for a connection after applying its own TLS options, so these settings replace
// the ones given in MakeEasy. Peer verification is switched on so that the callback runs during
// the handshake, as the client's certificate check does in the other benchmark.
CURLcode InstallAccept(CURL*, void* context, void*) {
    SSL_CTX_set_verify(static_cast<SSL_CTX*>(context), SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(context), &AcceptLeaf, nullptr);
    return CURLE_OK;
}

// curl treats a smaller count than it passed in as a write error and aborts the transfer, so the
// full size is returned.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The caller owns the returned handle; the loop below frees it once its transfer is done.
CURL* MakeEasy(const std::string& url, const std::string& body) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The copying form is needed because the caller passes a temporary string that is gone before
    // the transfer starts.
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &InstallAccept);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    // With no session cache, a fresh connection and no reuse, a request pays for a full TLS
    // handshake, matching the cost of the client's requests.
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    return easy;
}

void BM_MainThreadCurlMultiWith100InFlight(benchmark::State& state) {
    support::HttpsFake& fake = Server();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    const std::string url = fake.BaseUrl() + "/api/balance";
    std::vector<double> performs;
    const auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < IN_FLIGHT; ++i)
            curl_multi_add_handle(multi, MakeEasy(url, "user_id=" + std::to_string(1000 + i)));
        int remaining = IN_FLIGHT;
        while (remaining > 0) {
            // Waits at most 1 ms, outside the timed section, like WaitForCompletion(0.001) in the
            // client benchmark.
            curl_multi_poll(multi, nullptr, 0, 1, nullptr);
            const auto before = Clock::now();
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // Copied out first, because curl may invalidate the message once the handle is
                // removed. The handle must also leave the multi handle before it is cleaned up.
                CURL* easy = message->easy_handle;
                curl_multi_remove_handle(multi, easy);
                curl_easy_cleanup(easy);
                --remaining;
            }
            performs.push_back(Micros(Clock::now() - before));
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The same prefix gives the same counter names as the client benchmark, so the two rows can be
    // compared directly.
    Report(state, performs, "poll", seconds, static_cast<double>(state.iterations()) * IN_FLIGHT);
    state.counters["polls_per_batch"] = static_cast<double>(performs.size()) / state.iterations();
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_MainThreadCurlMultiWith100InFlight)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
