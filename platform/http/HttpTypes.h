#pragma once
// The values of one HTTP exchange: the request a caller builds and the response the transport
// completes it with. Plain data; the transport is HttpClient.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// A form body (application/x-www-form-urlencoded, UTF-8) whose fields keep the order they
/// were added in.
class FormBody {
public:
    FormBody& Add(std::string name, std::string value);
    FormBody& Add(std::string name, long long value);  ///< written as decimal text
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields; }
    /// "a=1&b=x%20y": every byte outside the unreserved set is percent-encoded.
    std::string Encoded() const;

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

/// The certificate-check hook of a request. Called inside the TLS handshake, possibly on the
/// transport's thread, with the server's leaf certificate as DER bytes; returning false aborts
/// the connection before any byte of the request is sent. Touch nothing but the arguments and
/// immutable members.
class CertificateHandler {
public:
    virtual ~CertificateHandler() = default;
    virtual bool ValidateCertificate(std::span<const std::uint8_t> certificateData) = 0;
};

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Post;
    std::string url;
    std::optional<FormBody> form;                            ///< POST body; absent for a GET
    std::shared_ptr<CertificateHandler> certificateHandler;  ///< absent: the system's CA check
    double timeoutSeconds = 0;  ///< 0: wait as long as the transport does
    /// Fails the request when no byte arrives for this long (whole seconds, at least 1); for
    /// downloads too long for a total time-out. 0: never.
    double stallSeconds = 0;
    /// When set, the body is written to this file instead of memory (downloads); with
    /// resumeFrom > 0 the request asks for the bytes from that offset and appends.
    std::optional<std::string> downloadPath;
    std::uint64_t resumeFrom = 0;
    /// Largest body kept in memory; a longer reply fails with "reply too large".
    std::uint64_t maxBodyBytes = 64ull * 1024 * 1024;
    /// Called on the main thread during polling with (bytes received, bytes expected or 0).
    std::function<void(std::uint64_t, std::uint64_t)> onProgress;
};

struct HttpResponse {
    bool transportOk = false;  ///< a status line was received
    long statusCode = 0;       ///< 0 when the transport failed
    std::string statusLine;    ///< "HTTP/1.1 500 Internal Server Error"
    std::string body;          ///< empty when downloadPath was used
    std::string error;         ///< transport error, or the status line for a status not 2xx
    std::string detail;        ///< the transport's longer message for a failure, for logs

    /// Transport succeeded and the status is 2xx. Redirects are not followed, so a 3xx reply
    /// (whose body is not the answer) is a failure, like an error status.
    bool Succeeded() const { return transportOk && statusCode >= 200 && statusCode < 300; }
};

}  // namespace platform
