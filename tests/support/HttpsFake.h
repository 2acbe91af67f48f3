#pragma once
// An HTTPS server inside the test process, on 127.0.0.1 and a free port, with a self-signed
// certificate made at start. It records every request and answers from a table (404 for
// unknown paths). Typical use:
//
//   support::HttpsFake fake;
//   fake.SetReply("/api/login", 200, R"({"status":1})");
//   request.url = fake.BaseUrl() + "/api/login";
//   request.certificateHandler = pin;  // e.g. the game's key pin set to fake.PublicKeyHex()
//   ... tick frames until the reply arrives ...
//   auto seen = fake.Requests();
//   EXPECT_EQ(seen[0].fields, (support::HttpsFake::Fields{{"phone", "98"}, {"otp", "12"}}));
//
// Handlers run on the server's threads: they may block (to keep a request in flight), but must
// be released before the fake is destroyed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace support {

class HttpsFake {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Request {
        std::string method;  ///< "GET", "POST", ...
        std::string path;    ///< without the query
        std::string query;   ///< the raw text after '?', empty when none
        Fields fields;       ///< the form body, decoded, in the order sent
        std::string body;    ///< raw body as received
        Fields headers;      ///< as received (names as sent)

        /// First value of a header (name case-insensitive), empty when absent.
        std::string Header(std::string_view name) const;
        /// First value of a form field, empty when absent.
        std::string Field(std::string_view name) const;
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        Fields headers;                  ///< extra reply headers
        std::optional<size_t> cutAfter;  ///< send a full Content-Length, then close after
                                         ///< this many body bytes
        bool chunked = false;            ///< stream the body without a Content-Length
    };
    using Handler = std::function<Reply(const Request&)>;

    /// Starts serving at once; `threads` is how many connections are served concurrently.
    explicit HttpsFake(int threads = 16);
    ~HttpsFake();
    HttpsFake(const HttpsFake&) = delete;
    HttpsFake& operator=(const HttpsFake&) = delete;

    std::string BaseUrl() const;  ///< "https://127.0.0.1:PORT"
    int Port() const { return port; }

    void SetReply(const std::string& path, int status, std::string body);
    void SetHandler(const std::string& path, Handler handler);
    /// Serves a file: honours "Range: bytes=N-" with 206 when `honourRange`, else always sends
    /// all of it with 200; `cutAfter` cuts every reply after that many body bytes.
    void SetDownload(const std::string& path, std::string content, bool honourRange = true,
                     std::optional<size_t> cutAfter = std::nullopt);

    std::vector<Request> Requests() const;  ///< a copy, in arrival order
    void ClearRequests();

    const std::vector<std::uint8_t>& CertificateDer() const { return certificateDer; }
    /// Upper-case hex of the certificate's subjectPublicKey bits (what a key pin compares).
    const std::string& PublicKeyHex() const { return publicKeyHex; }

    /// Decodes an application/x-www-form-urlencoded body, keeping field order.
    static Fields ParseForm(std::string_view body);

private:
    void Serve(const httplib::Request& in, httplib::Response& out);
    void Start(int threads);

    std::vector<std::uint8_t> certificateDer;
    std::string publicKeyHex;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread listener;
    int port = 0;

    mutable std::mutex mutex;
    std::vector<Request> requests;
    std::map<std::string, Handler> handlers;
};

}  // namespace support
