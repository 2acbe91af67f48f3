/*
 * Drives HttpClient against a local fake HTTPS server and checks both what the caller gets and
 * what the server saw. Transfers progress on their own, but replies are delivered only while
 * simulation frames run, so tests step frames through RunUntil or SendAndWait, or hold them back
 * to act between arrival and delivery. The fake's certificate is self-signed, so a request meant
 * to succeed carries an accepting certificate handler. Where a request must stay in flight, the
 * gate holds the server's answer back.
 */
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/NetworkActivity.h"
#include "tests/platform/http/HttpClientFixture.h"

#include <netinet/in.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace platform;
using httptest::HttpClientFixture;
using httptest::RecordingHandler;
using Fields = support::HttpsFake::Fields;

class HttpClientTest : public HttpClientFixture {};

// A loopback port nobody listens on: bound once to learn a free number, then released.
int ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one, and getsockname below reads
    // back which.
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    // The socket address stores the port in network byte order; the URL needs the host's.
    return ntohs(address.sin_port);
}

TEST_F(HttpClientTest, PostSendsTheFormInOrderAndDeliversTheBody) {
    fake.SetReply("/api/login", 200, R"({"status":1})");
    FormBody form;
    // The space and the ampersand need encoding: a bare "&" would split "k&y" into two fields.
    form.Add("mobile", "98 76").Add("app_key", "k&y").Add("count", 3LL);
    // This counter is shared beyond this client, so the checks compare against its starting value
    // instead of zero.
    const int networkBefore = NetworkActivity::InFlight();

    std::optional<HttpResponse> reply;
    client.Send(Pinned(Post(Url("/api/login"), form)), [&](HttpResponse r) { reply = r; });
    // No frame has run yet, so the request is counted from the moment of Send.
    EXPECT_EQ(client.InFlight(), 1);
    EXPECT_EQ(NetworkActivity::InFlight(), networkBefore + 1);
    ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));

    EXPECT_TRUE(reply->Succeeded());
    EXPECT_EQ(reply->statusCode, 200);
    EXPECT_EQ(reply->statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(reply->body, R"({"status":1})");
    EXPECT_EQ(reply->error, "");
    EXPECT_EQ(client.InFlight(), 0);
    EXPECT_EQ(NetworkActivity::InFlight(), networkBefore);

    const auto seen = fake.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/api/login");
    EXPECT_EQ(seen[0].fields, (Fields{{"mobile", "98 76"}, {"app_key", "k&y"}, {"count", "3"}}));
    // The decoded fields above prove the meaning and the order; this pins the exact bytes to the
    // form's own encoding.
    EXPECT_EQ(seen[0].body, form.Encoded());
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // An Expect header would ask the server for a go-ahead before the body is sent; the form must
    // go out without one.
    EXPECT_EQ(seen[0].Header("Expect"), "");
}

TEST_F(HttpClientTest, GetSendsNoBody) {
    fake.SetReply("/catalog.json", 200, "{}");
    // The reply is registered for the bare path, so the query string plays no part in finding it
    // and is checked separately below.
    const HttpResponse reply = SendAndWait(Pinned(Get(Url("/catalog.json?v=2"))));
    EXPECT_TRUE(reply.Succeeded());
    EXPECT_EQ(reply.body, "{}");
    const auto seen = fake.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].query, "v=2");
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[0].Header("Content-Type"), "");
    EXPECT_EQ(seen[0].Header("Content-Length"), "");
}

TEST_F(HttpClientTest, ErrorStatusFailsWithTheStatusLineAndKeepsTheBody) {
    fake.SetReply("/broken", 500, "oops");
    struct Case {
        std::string path;
        long status;
        std::string line;
    };
    // No reply is set for "/unknown"; the fake answers such paths with 404.
    for (const Case& c : {Case{"/broken", 500, "HTTP/1.1 500 Internal Server Error"},
                          Case{"/unknown", 404, "HTTP/1.1 404 Not Found"}}) {
        const HttpResponse reply = SendAndWait(Pinned(Post(Url(c.path), FormBody{})));
        EXPECT_FALSE(reply.Succeeded()) << c.path;
        // The exchange itself worked, so transportOk stays true although the request failed. This
        // is how a caller tells a server's error from a connection that never produced an answer.
        EXPECT_TRUE(reply.transportOk) << c.path;
        EXPECT_EQ(reply.statusCode, c.status);
        EXPECT_EQ(reply.error, c.line);
        EXPECT_EQ(reply.statusLine, c.line);
    }
}

// Only 2xx is an answer. A redirect's body is not the reply the caller asked for, and
// following it would send the form to an address the caller never chose.
TEST_F(HttpClientTest, OnlyTwoHundredsSucceedAndRedirectsAreNeverFollowed) {
    // The target answers with a success, so a followed redirect would show in the status, in the
    // word "followed" in the body and as a second request.
    fake.SetReply("/elsewhere", 200, R"({"status":1,"data":"followed"})");
    struct Case {
        int status;
        std::string body;
        bool ok;
        std::string line;
    };
    const Case cases[] = {
        {200, R"({"status":1})", true, "HTTP/1.1 200 OK"},
        {204, "", true, "HTTP/1.1 204 No Content"},
        {301, "moved", false, "HTTP/1.1 301 Moved Permanently"},
        {302, "found", false, "HTTP/1.1 302 Found"},
        {304, "", false, "HTTP/1.1 304 Not Modified"},
    };
    for (const Case& c : cases) {
        for (const HttpMethod method : {HttpMethod::Post, HttpMethod::Get}) {
            // Cleared on each pass so that the count of one below covers this request alone.
            fake.ClearRequests();
            // The handler refers to the loop's current case, which is still alive because the
            // reply is awaited within the same pass.
            fake.SetHandler("/api/get_profile", [&](const support::HttpsFake::Request&) {
                support::HttpsFake::Reply reply;
                reply.status = c.status;
                reply.body = c.body;
                // Integer division picks the 3xx cases: 304 / 100 is 3, while 204 / 100 is 2. Even
                // the 304 gets a Location, so it too has an address that could be followed.
                if (c.status / 100 == 3) reply.headers.emplace_back("Location", Url("/elsewhere"));
                return reply;
            });
            HttpRequest request = Pinned(Post(Url("/api/get_profile"), FormBody().Add("a", "1")));
            if (method == HttpMethod::Get) request = Pinned(Get(Url("/api/get_profile")));
            const HttpResponse reply = SendAndWait(request);
            SCOPED_TRACE(testing::Message()
                         << c.status << (method == HttpMethod::Get ? " GET" : " POST"));
            EXPECT_TRUE(reply.transportOk);
            EXPECT_EQ(reply.Succeeded(), c.ok);
            EXPECT_EQ(reply.statusCode, c.status);
            EXPECT_EQ(reply.statusLine, c.line);
            EXPECT_EQ(reply.error, c.ok ? "" : c.line);
            EXPECT_EQ(reply.body.find("followed"), std::string::npos);
            const auto seen = fake.Requests();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].path, "/api/get_profile");
        }
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportError) {
    const HttpResponse reply = SendAndWait(
        Pinned(Post("https://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", FormBody{})));
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_FALSE(reply.transportOk);
    // No HTTP answer arrived, so there is no status to report and the code stays zero.
    EXPECT_EQ(reply.statusCode, 0);
    EXPECT_EQ(reply.error, "Couldn't connect to server");
    EXPECT_NE(reply.detail, "");
}

TEST_F(HttpClientTest, RefusingHandlerFailsTheHandshakeBeforeAnyRequest) {
    fake.SetReply("/api/login", 200, "{}");
    auto handler = std::make_shared<RecordingHandler>(false);
    HttpRequest request = Post(Url("/api/login"), FormBody().Add("otp", "1234"));
    request.certificateHandler = handler;
    const HttpResponse reply = SendAndWait(request);
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_FALSE(reply.transportOk);
    EXPECT_NE(reply.error, "");
    // The handler was asked exactly once and its refusal was final; the empty request list shows
    // that the form with the code never reached the server.
    EXPECT_EQ(handler->Seen().size(), 1u);
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(HttpClientTest, AcceptingHandlerGetsTheLeafCertificateAsDer) {
    fake.SetReply("/ping", 200, "pong");
    auto handler = std::make_shared<RecordingHandler>(true);
    HttpRequest request = Get(Url("/ping"));
    request.certificateHandler = handler;
    const HttpResponse reply = SendAndWait(request);
    ASSERT_TRUE(reply.Succeeded()) << reply.error;
    EXPECT_EQ(reply.body, "pong");

    const auto seen = handler->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], fake.CertificateDer());
    // d2i_X509 moves the pointer it is given past what it parsed, so it gets a copy. Ending
    // exactly at the end of the buffer proves the bytes hold one certificate and nothing after it.
    const unsigned char* cursor = seen[0].data();
    X509* parsed = d2i_X509(nullptr, &cursor, static_cast<long>(seen[0].size()));
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(cursor, seen[0].data() + seen[0].size());
    // The parsed certificate belongs to the caller and must be freed here.
    X509_free(parsed);
}

// Every checked request gets its own handshake: a connection verified for one request is never
// handed to another, whose handler might refuse the certificate.
TEST_F(HttpClientTest, EveryCheckedRequestRunsItsOwnHandler) {
    fake.SetReply("/ping", 200, "pong");
    auto accepting = std::make_shared<RecordingHandler>(true);
    for (int i = 0; i < 2; ++i) {
        HttpRequest request = Get(Url("/ping"));
        request.certificateHandler = accepting;
        EXPECT_TRUE(SendAndWait(request).Succeeded());
    }
    // A reused connection would skip the second handshake and leave this count at one.
    EXPECT_EQ(accepting->Seen().size(), 2u);
    auto refusing = std::make_shared<RecordingHandler>(false);
    HttpRequest request = Get(Url("/ping"));
    request.certificateHandler = refusing;
    EXPECT_FALSE(SendAndWait(request).Succeeded());
    EXPECT_EQ(refusing->Seen().size(), 1u);
    // Only the two accepted requests reached the server; the refused third stopped at the
    // handshake.
    EXPECT_EQ(fake.Requests().size(), 2u);
}

TEST_F(HttpClientTest, WithoutHandlerTheSystemCaCheckStillApplies) {
    fake.SetReply("/ping", 200, "pong");
    // Sent without Pinned on purpose: with no handler, the self-signed certificate must fail the
    // ordinary check.
    const HttpResponse reply = SendAndWait(Get(Url("/ping")));
    EXPECT_FALSE(reply.transportOk);
    EXPECT_NE(reply.error, "");
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(HttpClientTest, CheckedRequestRefusesPlainHttp) {
    // The handler would accept anything, so the failure comes from the URL's scheme: plain HTTP
    // has no certificate to check.
    auto handler = std::make_shared<RecordingHandler>(true);
    HttpRequest request = Get("http://127.0.0.1:" + std::to_string(fake.Port()) + "/ping");
    request.certificateHandler = handler;
    const HttpResponse reply = SendAndWait(request);
    EXPECT_FALSE(reply.transportOk);
    EXPECT_EQ(reply.error, "Unsupported protocol");
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(HttpClientTest, TwoRequestsInOneFrameCompleteIntoTheirOwnCallbacks) {
    fake.SetReply("/a", 200, "first");
    fake.SetReply("/b", 201, "second");
    std::optional<HttpResponse> a, b;
    client.Send(Pinned(Get(Url("/a"))), [&](HttpResponse r) { a = r; });
    client.Send(Pinned(Get(Url("/b"))), [&](HttpResponse r) { b = r; });
    EXPECT_EQ(client.InFlight(), 2);
    // Waits for both without assuming which finishes first; the different bodies and statuses
    // would expose swapped callbacks.
    ASSERT_TRUE(RunUntil([&] { return a && b; }));
    EXPECT_EQ(a->body, "first");
    EXPECT_EQ(b->body, "second");
    EXPECT_EQ(b->statusCode, 201);
}

TEST_F(HttpClientTest, CallbacksAndProgressRunOnTheMainThread) {
    fake.SetReply("/big", 200, std::string(200000, 'x'));
    const auto mainThread = std::this_thread::get_id();
    // The progress flag starts true and is only ever narrowed, so one call on a wrong thread
    // sticks. It would also stay true with no calls at all, which the check on the last received
    // count rules out.
    bool progressOnMain = true, doneOnMain = false;
    std::uint64_t lastReceived = 0;
    HttpRequest request = Pinned(Get(Url("/big")));
    request.onProgress = [&](std::uint64_t received, std::uint64_t) {
        progressOnMain = progressOnMain && std::this_thread::get_id() == mainThread;
        lastReceived = received;
    };
    std::optional<HttpResponse> reply;
    client.Send(request, [&](HttpResponse r) {
        doneOnMain = std::this_thread::get_id() == mainThread;
        reply = r;
    });
    ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(progressOnMain);
    EXPECT_TRUE(doneOnMain);
    EXPECT_EQ(lastReceived, 200000u);
}

TEST_F(HttpClientTest, ReplyLongerThanTheLimitFails) {
    struct Case {
        size_t size;
        std::uint64_t limit;
        bool ok;
    };
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and 1001 fail. The last case goes
    // far past it, with 10 MiB against 64 KiB.
    for (const Case& c : {Case{1000, 1000, true}, Case{1001, 1000, false},
                          Case{10u * 1024 * 1024, 64 * 1024, false}}) {
        fake.SetReply("/reply", 200, std::string(c.size, 'r'));
        HttpRequest request = Pinned(Get(Url("/reply")));
        request.maxBodyBytes = c.limit;
        const HttpResponse reply = SendAndWait(request);
        EXPECT_EQ(reply.Succeeded(), c.ok) << c.size;
        EXPECT_EQ(reply.error, c.ok ? "" : "reply too large") << c.size;
        // A reply that is too long is dropped whole, so a caller never gets a truncated body.
        EXPECT_EQ(reply.body.size(), c.ok ? c.size : 0u);
    }
}

// Without a Content-Length the limit can only be found while the body streams in.
TEST_F(HttpClientTest, StreamedReplyLongerThanTheLimitFails) {
    fake.SetHandler("/stream", [](const support::HttpsFake::Request&) {
        support::HttpsFake::Reply reply;
        reply.body = std::string(300000, 's');
        reply.chunked = true;
        return reply;
    });
    HttpRequest request = Pinned(Get(Url("/stream")));
    request.maxBodyBytes = 100000;
    const HttpResponse reply = SendAndWait(request);
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_EQ(reply.error, "reply too large");
}

TEST_F(HttpClientTest, TimeoutFailsTheRequest) {
    fake.SetHandler("/slow", gate.Hold());
    HttpRequest request = Pinned(Get(Url("/slow")));
    // Well below the gate's own wait of five seconds, so the client's time-out ends the request,
    // not a late answer.
    request.timeoutSeconds = 0.2;
    const HttpResponse reply = SendAndWait(request);
    // Releases the server's handler now instead of leaving it to wait out its remaining seconds.
    gate.Open();
    EXPECT_FALSE(reply.transportOk);
    EXPECT_EQ(reply.error, "Timeout was reached");
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    fake.SetHandler("/slow", gate.Hold());
    fake.SetReply("/fast", 200, "done");
    int calls = 0;
    const int networkBefore = NetworkActivity::InFlight();
    const auto id = client.Send(Pinned(Get(Url("/slow"))), [&](HttpResponse) { ++calls; });
    // Cancelling only after the server has seen the request makes sure it is really under way; the
    // closed gate keeps its reply from arriving first.
    ASSERT_TRUE(RunUntil([&] { return fake.Requests().size() == 1; }));
    client.Cancel(id);
    // Cancel itself lowers both counters; no frame runs between it and these checks.
    EXPECT_EQ(client.InFlight(), 0);
    EXPECT_EQ(NetworkActivity::InFlight(), networkBefore);
    gate.Open();
    // A later request on the same client completes; the cancelled one stays silent.
    EXPECT_TRUE(SendAndWait(Pinned(Get(Url("/fast")))).Succeeded());
    // Extra frames give a late callback the chance to show itself before the count is checked.
    sim.Step(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, CancelAfterTheReplyArrivedButBeforeDeliveryDropsIt) {
    fake.SetReply("/fast", 200, "done");
    int calls = 0;
    const auto id = client.Send(Pinned(Get(Url("/fast"))), [&](HttpResponse) { ++calls; });
    // This waits on the transport without running a frame, so the reply is complete but its
    // callback has not run. Cancelling must still work in that gap.
    ASSERT_TRUE(client.WaitForCompletion(5));  // finished, not yet polled
    client.Cancel(id);
    sim.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.InFlight(), 0);
}

TEST_F(HttpClientTest, DestroyingTheClientInFlightCallsNothingBack) {
    fake.SetHandler("/slow", gate.Hold());
    fake.SetReply("/fast", 200, "done");
    const int networkBefore = NetworkActivity::InFlight();
    int calls = 0;
    {
        // The inner scope destroys this client while the engine and the server live on, so
        // anything it left behind could still fire.
        HttpClient doomed(sim.engine());
        for (int i = 0; i < 3; ++i)
            doomed.Send(Pinned(Get(Url("/slow"))), [&](HttpResponse) { ++calls; });
        doomed.Send(Pinned(Get(Url("/fast"))), [&](HttpResponse) { ++calls; });
        Future<HttpResponse> future = doomed.Send(Pinned(Get(Url("/fast"))));
        // No frames may run here: they would deliver the fast replies and lower the counter. All
        // five requests, three held and two fast, therefore still count as in flight.
        ASSERT_TRUE(WaitWithoutFrames([&] { return fake.Requests().size() == 5; }));
        EXPECT_EQ(NetworkActivity::InFlight(), networkBefore + 5);
    }
    EXPECT_EQ(NetworkActivity::InFlight(), networkBefore);
    // Opened only once the client is gone, so the held answers come back with nobody to receive
    // them; the frames after it would run any callback left over.
    gate.Open();
    sim.Step(10);
    EXPECT_EQ(calls, 0);
}

// Tasks are started on a component, so the tests need one, even with nothing in it.
class Owner : public Component {};

// The request is taken by value and so lives in the coroutine across the suspension. The client
// and the output are references and must outlive the task.
Task<void> FetchInto(HttpClient& client, HttpRequest request, std::optional<HttpResponse>& out) {
    out = co_await client.Send(std::move(request));
}

TEST_F(HttpClientTest, TaskAwaitingSendResumesWithTheResponse) {
    fake.SetReply("/task", 200, "from task");
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    std::optional<HttpResponse> reply;
    owner->StartTask(FetchInto(client, Pinned(Get(Url("/task"))), reply));
    ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->Succeeded());
    EXPECT_EQ(reply->body, "from task");
}

TEST_F(HttpClientTest, TaskStoppedWhileAwaitingIsNotResumed) {
    fake.SetHandler("/slow", gate.Hold("late"));
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    std::optional<HttpResponse> reply;
    TaskHandle task = owner->StartTask(FetchInto(client, Pinned(Get(Url("/slow"))), reply));
    // Once the server has the request, the task is known to be suspended at its co_await, which is
    // the state the stop must handle.
    ASSERT_TRUE(RunUntil([&] { return fake.Requests().size() == 1; }));
    owner->StopTask(task);
    gate.Open();
    // Waiting for zero fits either course, whether the request runs on to its reply or ends with
    // the task. The frames that follow would resume the task if it were still waiting.
    ASSERT_TRUE(RunUntil([&] { return client.InFlight() == 0; }));
    sim.Step(3);
    EXPECT_FALSE(reply.has_value());
}

}  // namespace
