/*
 * Runs a real TLS server on a loopback port, so that client code can be tested over genuine HTTPS.
 * The constructor makes a key and certificate, publishes their bytes for pinning, binds a port and
 * starts a listener thread, returning once the server runs. Requests of the four registered
 * methods arrive at Serve on pool threads; it records them, looks up a handler by path and turns
 * the Reply into an httplib response. The request log and the handler table are shared between the
 * test and those threads, so both are used under one mutex.
 */
#include "support/HttpsFake.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <stdexcept>

namespace support {

namespace {

// These deleters let the OpenSSL objects be released when Require throws halfway through
// MakeCertificate or Start.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("HttpsFake: ") + what);
}

// A P-256 key and a self-signed certificate for 127.0.0.1, valid for a day.
std::pair<KeyPtr, CertPtr> MakeCertificate() {
    KeyPtr key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "key generation failed");
    CertPtr cert(X509_new());
    Require(cert != nullptr, "X509_new failed");
    // The version field counts from zero, so 2 means X.509 v3, the version that may carry
    // extensions such as the subjectAltName below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Validity starts a minute in the past, so a handshake right after creation does not fall
    // before notBefore.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, and the certificate is signed below with its own key:
    // that makes it self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    // The address goes in as an IP entry because TLS clients match a numeric host against the
    // subjectAltName.
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    Require(san != nullptr, "subjectAltName failed");
    // X509_add_ext stores a copy, so the extension made here must still be freed.
    X509_add_ext(cert.get(), san, -1);
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers the fields and the extension set above; a
    // change after it would invalidate the certificate. X509_sign returns the signature's length,
    // or 0 on failure.
    Require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing failed");
    return {std::move(key), std::move(cert)};
}

// Writes two digits per byte, high half first: the byte 0x4F becomes "4F".
std::string UpperHex(const unsigned char* data, int length) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < length; ++i) {
        out += HEX[data[i] >> 4];
        out += HEX[data[i] & 0x0F];
    }
    return out;
}

// Returns -1 for a character that is no hex digit, which PercentDecode uses to leave malformed
// escapes alone.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes form text: "a+b%2Fc" becomes "a b/c". A '%' without two hex digits after it is kept
// literally, so "50%" stays "50%".
std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Skips the two digits; the loop's own increment steps past the '%'.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, since std::equal reads as many characters from b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// With duplicate names the first pair wins. An absent name and an empty value both give an empty
// string, so callers cannot tell them apart.
std::string FirstOf(const HttpsFake::Fields& pairs, std::string_view name, bool anyCase) {
    for (const auto& [key, value] : pairs)
        if (anyCase ? EqualNoCase(key, name) : key == name) return value;
    return {};
}

// The offset of "Range: bytes=N-", or nullopt when the request has no such range.
std::optional<size_t> RangeStart(const HttpsFake::Request& request) {
    // Header returns by value, so the string is kept in a local: the view below points into it.
    const std::string header = request.Header("Range");
    std::string_view range = header;
    if (!range.starts_with("bytes=")) return std::nullopt;
    range.remove_prefix(6);
    size_t start = 0;
    const auto [end, error] = std::from_chars(range.data(), range.data() + range.size(), start);
    // The end test must precede reading *end. "bytes=100-" gives 100, while "bytes=-5" fails to
    // parse as an unsigned number and gives nullopt.
    if (error != std::errc{} || end == range.data() + range.size() || *end != '-')
        return std::nullopt;
    return start;
}

}  // namespace

std::string HttpsFake::Request::Header(std::string_view name) const {
    return FirstOf(headers, name, true);
}

std::string HttpsFake::Request::Field(std::string_view name) const {
    return FirstOf(fields, name, false);
}

// Splits at '&' and then at the first '=', decoding afterwards so that escaped separators stay
// inside their value. "a=1&&b&c=x=y" gives a="1", b="" and c="x=y"; the empty piece is skipped.
HttpsFake::Fields HttpsFake::ParseForm(std::string_view body) {
    Fields fields;
    while (!body.empty()) {
        const size_t amp = body.find('&');
        const std::string_view part = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        fields.emplace_back(
            PercentDecode(part.substr(0, eq)),
            eq == std::string_view::npos ? std::string() : PercentDecode(part.substr(eq + 1)));
    }
    return fields;
}

HttpsFake::HttpsFake(int threads) {
    Start(threads);
}

void HttpsFake::Start(int threads) {
    auto [key, cert] = MakeCertificate();
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, which is why it is released with
    // OPENSSL_free once copied.
    const int length = i2d_X509(cert.get(), &der);
    Require(length > 0, "DER encoding failed");
    certificateDer.assign(der, der + length);
    OPENSSL_free(der);
    // The bit string belongs to the certificate, so it is copied out as hex while cert is still
    // alive.
    const ASN1_BIT_STRING* bits = X509_get0_pubkey_bitstr(cert.get());
    publicKeyHex = UpperHex(ASN1_STRING_get0_data(bits), ASN1_STRING_length(bits));

    // The server takes its own references to the key and the certificate.
    server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    Require(server->is_valid(), "TLS setup failed");
    // httplib takes ownership of the returned pool and deletes it when listening ends.
    server->new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<size_t>(threads));
    };
    // One request per connection: an idle kept-alive connection would hold a server thread
    // for seconds after stop, whatever order the test tears things down in.
    server->set_keep_alive_max_count(1);
    auto serve = [this](const httplib::Request& in, httplib::Response& out) { Serve(in, out); };
    server->Get(".*", serve);
    server->Post(".*", serve);
    server->Put(".*", serve);
    server->Delete(".*", serve);
    int listening = -1;
    // A custom callback replaces httplib's default socket options, so they are applied explicitly
    // here. The callback runs inside bind_to_any_port below, which is how the descriptor is known
    // in time for the listen call.
    server->set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    port = server->bind_to_any_port("127.0.0.1");
    Require(port > 0, "cannot bind 127.0.0.1");
    // httplib listens with a backlog of 5: a burst of connections beyond it loses SYNs and
    // waits a second for the retry. Listening again only resizes the queue.
    ::listen(listening, 512);
    // listen_after_bind blocks until the server stops, so it needs a thread of its own.
    listener = std::thread([this] { server->listen_after_bind(); });
    // Waiting here means that a constructed fake is already accepting connections; after five
    // seconds without success it throws instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    Require(server->is_running(), "server did not start");
}

HttpsFake::~HttpsFake() {
    // Stopping makes listen_after_bind return; joining before that would wait forever. The join
    // also keeps the members alive until the listener thread has finished with them.
    server->stop();
    if (listener.joinable()) listener.join();
}

std::string HttpsFake::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port);
}

void HttpsFake::SetReply(const std::string& path, int status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    SetHandler(path, [reply](const Request&) { return reply; });
}

// A second call for the same path replaces the earlier handler and may be made while the server is
// running.
void HttpsFake::SetHandler(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex);
    handlers[path] = std::move(handler);
}

void HttpsFake::SetDownload(const std::string& path, std::string content, bool honourRange,
                            std::optional<size_t> cutAfter) {
    // Serve copies the handler for each request; sharing the content keeps those copies from
    // duplicating the whole file.
    auto shared = std::make_shared<const std::string>(std::move(content));
    SetHandler(path, [shared, honourRange, cutAfter](const Request& request) {
        Reply reply;
        reply.contentType = "application/octet-stream";
        reply.cutAfter = cutAfter;
        const std::optional<size_t> start = honourRange ? RangeStart(request) : std::nullopt;
        // The last valid offset is size - 1: for 10 bytes, "bytes=10-" gets 416. Empty content has
        // no valid offset, so a parsed range on it gets 416 too.
        if (start && *start >= shared->size()) {
            reply.status = 416;
            return reply;
        }
        if (start) {
            reply.status = 206;
            reply.body = shared->substr(*start);
            // The end position is inclusive. With 10 bytes and a start of 4, the body is 6 bytes
            // and the header reads "bytes 4-9/10".
            reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(*start) + "-" +
                                                            std::to_string(shared->size() - 1) +
                                                            "/" + std::to_string(shared->size()));
        } else {
            reply.body = *shared;
        }
        return reply;
    });
}

std::vector<HttpsFake::Request> HttpsFake::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

void HttpsFake::ClearRequests() {
    std::lock_guard lock(mutex);
    requests.clear();
}

void HttpsFake::Serve(const httplib::Request& in, httplib::Response& out) {
    Request request;
    request.method = in.method;
    request.path = in.path;
    const size_t question = in.target.find('?');
    if (question != std::string::npos) request.query = in.target.substr(question + 1);
    request.body = in.body;
    // The body is parsed as a form whatever its content type, so fields mean something only for
    // form posts; other tests should look at body.
    request.fields = ParseForm(in.body);
    for (const auto& [name, value] : in.headers)
        request.headers.emplace_back(name, value);
    // httplib would answer a Range header itself (slicing even a 200 reply); the table decides.
    const_cast<httplib::Request&>(in).ranges.clear();

    // The handler is copied out and called after the lock is released, so one that blocks does not
    // stall other requests, and one that calls SetHandler does not deadlock. The request is logged
    // first, so a test can see it while its handler is still blocked.
    Handler handler;
    {
        std::lock_guard lock(mutex);
        requests.push_back(request);
        auto it = handlers.find(request.path);
        if (it != handlers.end()) handler = it->second;
    }
    Reply reply = handler ? handler(request) : Reply{404, "not found", "text/plain", {}, {}};
    out.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        out.set_header(name, value);
    // Chunked replies are handled first, so cutAfter has no effect on them.
    if (reply.chunked) {
        // httplib calls the provider after Serve has returned, so the lambda shares ownership of
        // the body.
        auto body = std::make_shared<const std::string>(std::move(reply.body));
        out.set_chunked_content_provider(
            reply.contentType.c_str(), [body](size_t offset, httplib::DataSink& sink) {
                constexpr size_t CHUNK = 16 * 1024;
                if (offset < body->size())
                    sink.write(body->data() + offset, std::min(CHUNK, body->size() - offset));
                // Ends the stream along with the last piece. A body of 40000 bytes goes out at
                // offsets 0, 16384 and 32768, the last piece being 7232 bytes; an empty body is
                // finished on the first call.
                if (offset + CHUNK >= body->size()) sink.done();
                return true;
            });
        return;
    }
    if (!reply.cutAfter) {
        out.set_content(reply.body, reply.contentType.c_str());
        return;
    }
    auto body = std::make_shared<const std::string>(std::move(reply.body));
    const size_t cut = *reply.cutAfter;
    // The full size is announced as Content-Length although less is sent. With 100 bytes and a cut
    // at 30, the client is promised 100, receives 30, and then the provider returns false at
    // offset 30.
    out.set_content_provider(body->size(), reply.contentType.c_str(),
                             [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset >= cut) return false;  // closes the connection mid-body
                                 sink.write(body->data() + offset, std::min(length, cut - offset));
                                 return true;
                             });
}

}  // namespace support
