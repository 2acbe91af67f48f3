#pragma once
// One request's curl easy handle and the reply being built. Internal to HttpClient: it is
// created on the main thread, then owned by the client's I/O thread from Prepare to Finish.
#include "platform/http/HttpTypes.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

class HttpTransfer {
public:
    /// Written by the I/O thread, read by the main thread when it polls.
    struct Progress {
        std::atomic<std::uint64_t> received{0};  ///< bytes of the body so far
        std::atomic<std::uint64_t> expected{0};  ///< bytes of the whole body, 0 when unknown
        std::atomic<std::uint64_t> version{0};   ///< bumped on every change
    };

    HttpTransfer(std::uint64_t id, HttpRequest request, std::shared_ptr<Progress> progress,
                 bool reportProgress);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    std::uint64_t Id() const { return id; }
    CURL* Easy() const { return easy; }

    /// Creates and configures the easy handle; returns why it cannot start, or empty.
    std::string Prepare();
    /// The response once curl reports the transfer done with `result`.
    HttpResponse Finish(CURLcode result);

    static HttpResponse Failure(std::string error, std::string detail);

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t,
                          curl_off_t);
    void ReadHeader(std::string_view line);
    size_t WriteBody(const char* data, size_t size);
    size_t WriteDownload(const char* data, size_t size);
    bool OpenDownload();
    std::string ConfigureCertificateCheck();

    std::uint64_t id;
    HttpRequest request;
    std::shared_ptr<Progress> progress;
    bool reportProgress;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;     ///< curl reads it in place: must live as long as the handle
    std::string rangeHeader;  ///< "N-" for a resumed download; read in place like postBody
    char errorBuffer[CURL_ERROR_SIZE] = {};

    std::string statusLine;
    long statusCode = 0;
    long long rangeStart = -1;  ///< first byte of a Content-Range reply, -1 when none
    std::string body;
    std::FILE* file = nullptr;
    bool fileOpened = false;
    bool appending = false;  ///< the server honoured the range: body bytes follow resumeFrom
    std::string failure;     ///< our own reason to abort, overriding curl's
};

}  // namespace platform
