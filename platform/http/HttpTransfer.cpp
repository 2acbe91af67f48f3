#include "platform/http/HttpTransfer.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

constexpr std::string_view REPLY_TOO_LARGE = "reply too large";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

long long ParseNumber(std::string_view text) {
    long long value = -1;
    text = Trim(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} ? value : -1;
}

// Replaces OpenSSL's chain check for this connection: the handler's verdict on the leaf is the
// whole check. Runs inside the handshake, before any byte of the request is sent.
int VerifyLeaf(X509_STORE_CTX* store, void* arg) {
    auto* handler = static_cast<CertificateHandler*>(arg);
    X509* leaf = X509_STORE_CTX_get0_cert(store);
    unsigned char* der = nullptr;
    const int length = leaf ? i2d_X509(leaf, &der) : -1;
    bool accepted = false;
    if (length > 0) {
        try {
            accepted = handler->ValidateCertificate(
                std::span<const std::uint8_t>(der, static_cast<size_t>(length)));
        } catch (...) {
            accepted = false;  // a throwing check is a failed check
        }
    }
    OPENSSL_free(der);
    if (!accepted) X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return accepted ? 1 : 0;
}

CURLcode InstallVerifier(CURL*, void* sslContext, void* handler) {
    auto* context = static_cast<SSL_CTX*>(sslContext);
    // curl builds one SSL_CTX per connection, so the handler pointer is this request's own.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(context, &VerifyLeaf, handler);
    return CURLE_OK;
}

}  // namespace

HttpTransfer::HttpTransfer(std::uint64_t requestId, HttpRequest req,
                           std::shared_ptr<Progress> sharedProgress, bool report)
    : id(requestId),
      request(std::move(req)),
      progress(std::move(sharedProgress)),
      reportProgress(report) {}

HttpTransfer::~HttpTransfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    if (file) std::fclose(file);
}

HttpResponse HttpTransfer::Failure(std::string error, std::string detail) {
    HttpResponse response;
    response.error = std::move(error);
    response.detail = std::move(detail);
    return response;
}

std::string HttpTransfer::Prepare() {
    easy = curl_easy_init();
    if (!easy) return "cannot create a transfer";
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Addresses may come from server replies: never let one reach file:// or other schemes.
    // A pinned request must be TLS, or the pin would silently not run.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                     request.certificateHandler ? "https" : "http,https");
    // A redirect is reported, never followed: the pin and the address checks apply to the
    // address the caller built, not to one a reply names.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    if (request.timeoutSeconds > 0) {
        const long ms = std::max(1L, std::lround(request.timeoutSeconds * 1000.0));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    }
    if (request.stallSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                         std::max(1L, std::lround(request.stallSeconds)));
    }
    if (request.method == HttpMethod::Post) {
        postBody = request.form ? request.form->Encoded() : std::string();
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody.c_str());
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        // Removes curl's "Expect: 100-continue" on larger bodies: one round trip less.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (request.downloadPath && request.resumeFrom > 0) {
        // A plain range rather than CURLOPT_RESUME_FROM_LARGE: with that, curl fails a 200 reply
        // (a server that ignores ranges) and every error status with its own range error,
        // where a 200 must restart the file and an error must report its status line.
        rangeHeader = std::to_string(request.resumeFrom) + "-";
        curl_easy_setopt(easy, CURLOPT_RANGE, rangeHeader.c_str());
    }
    if (reportProgress) {
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    }
    return request.certificateHandler ? ConfigureCertificateCheck() : std::string();
}

std::string HttpTransfer::ConfigureCertificateCheck() {
    if (curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &InstallVerifier) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, request.certificateHandler.get()) != CURLE_OK)
        return "certificate check unavailable";
    // The handler is the check (the local certificates are self-signed).
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    // A resumed session or a reused connection skips the handshake, and with it the handler.
    // curl matches connections by TLS settings, not by our callback, so a connection checked by
    // one handler could serve a request whose handler would refuse it: every checked request
    // gets its own connection, closed after use.
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    return {};
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    const size_t length = size * count;
    transfer->ReadHeader(std::string_view(data, length));
    return transfer->failure.empty() ? length : 0;
}

void HttpTransfer::ReadHeader(std::string_view line) {
    line = Trim(line);
    if (line.starts_with("HTTP/")) {
        // A new status line starts a new response (after a 100 Continue, say).
        statusLine = std::string(line);
        const size_t space = line.find(' ');
        statusCode =
            space == std::string_view::npos
                ? 0
                : ParseNumber(line.substr(space + 1, line.find(' ', space + 1) - space - 1));
        rangeStart = -1;
        return;
    }
    if (StartsWithNoCase(line, "Content-Range:")) {
        std::string_view value = Trim(line.substr(14));
        if (StartsWithNoCase(value, "bytes ")) value.remove_prefix(6);
        rangeStart = ParseNumber(value.substr(0, value.find('-')));
    } else if (!request.downloadPath && statusCode < 300 &&
               StartsWithNoCase(line, "Content-Length:")) {
        const long long length = ParseNumber(line.substr(15));
        if (length > 0 && static_cast<std::uint64_t>(length) > request.maxBodyBytes)
            failure = REPLY_TOO_LARGE;
    }
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    return transfer->request.downloadPath ? transfer->WriteDownload(data, size * count)
                                          : transfer->WriteBody(data, size * count);
}

size_t HttpTransfer::WriteBody(const char* data, size_t size) {
    if (body.size() + size > request.maxBodyBytes) {
        failure = REPLY_TOO_LARGE;
        return 0;
    }
    body.append(data, size);
    return size;
}

size_t HttpTransfer::WriteDownload(const char* data, size_t size) {
    // An error page is not the file: leave what is on disk for a later resume.
    if (statusCode < 200 || statusCode >= 300) return size;
    if (!fileOpened && !OpenDownload()) return 0;
    if (std::fwrite(data, 1, size, file) != size) {
        failure = "cannot write " + *request.downloadPath;
        return 0;
    }
    return size;
}

bool HttpTransfer::OpenDownload() {
    fileOpened = true;
    const std::string& path = *request.downloadPath;
    if (statusCode == 206) {
        // Append only what follows the bytes already on disk; anything else would corrupt it.
        std::error_code error;
        const auto onDisk = std::filesystem::file_size(path, error);
        if (request.resumeFrom == 0 || rangeStart != static_cast<long long>(request.resumeFrom) ||
            error || onDisk < request.resumeFrom) {
            failure = "unexpected partial reply for " + path;
            return false;
        }
        std::filesystem::resize_file(path, request.resumeFrom, error);
        file = error ? nullptr : std::fopen(path.c_str(), "ab");
        appending = true;
    } else {
        // A server that ignored the range sends the whole file: start it again.
        file = std::fopen(path.c_str(), "wb");
    }
    if (!file) failure = "cannot open " + path;
    return file != nullptr;
}

int HttpTransfer::OnProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t,
                             curl_off_t) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    Progress& p = *transfer->progress;
    const std::uint64_t offset = transfer->appending ? transfer->request.resumeFrom : 0;
    const std::uint64_t received =
        offset + static_cast<std::uint64_t>(std::max<curl_off_t>(0, downNow));
    const std::uint64_t expected =
        downTotal > 0 ? offset + static_cast<std::uint64_t>(downTotal) : 0;
    if (received != p.received.load() || expected != p.expected.load()) {
        p.received.store(received);
        p.expected.store(expected);
        p.version.fetch_add(1, std::memory_order_release);
    }
    return 0;
}

HttpResponse HttpTransfer::Finish(CURLcode result) {
    if (file && std::fclose(file) != 0 && failure.empty())
        failure = "cannot write " + *request.downloadPath;
    file = nullptr;
    const bool emptyDownload = failure.empty() && result == CURLE_OK && request.downloadPath &&
                               !fileOpened && statusCode >= 200 && statusCode < 300;
    if (emptyDownload && OpenDownload()) {
        std::fclose(file);  // the reply had no body bytes: the file is empty too
        file = nullptr;
    }
    HttpResponse response;
    if (!failure.empty()) {
        response = Failure(failure, curl_easy_strerror(result));
    } else if (result != CURLE_OK) {
        response = Failure(curl_easy_strerror(result), errorBuffer);
    } else {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        response.transportOk = true;
        response.statusCode = code;
        response.body = std::move(body);
        if (code < 200 || code >= 300)
            response.error = statusLine.empty() ? "HTTP " + std::to_string(code) : statusLine;
    }
    response.statusLine = statusLine;
    return response;
}

}  // namespace platform
