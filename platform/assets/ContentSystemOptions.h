#pragma once
// Where the content system finds the content server, its catalog and its cache. Every field
// has a default from the build settings or the data folder; the game sets only the
// certificate check.
#include "platform/http/HttpTypes.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class HttpClient;

struct ContentSystemOptions {
    /// "https://host:port"; empty: the build settings' stagingBaseUrl when useStaginAPI is on,
    /// else productionBaseUrl.
    std::string baseAddress;
    std::string catalogAddress = "/content/catalog.json";  ///< relative to the base
    /// Empty: "content" in the data folder.
    std::filesystem::path cacheFolder;
    /// Makes the certificate check of each request; null: the system's CA check.
    std::function<std::shared_ptr<CertificateHandler>()> certificateHandler;
    /// Null: HttpClient::Current() at each request.
    HttpClient* http = nullptr;
    double catalogTimeoutSeconds = 30;  ///< seconds
    /// A pack download that brings no byte for this long fails (and can be retried, resuming).
    double packStallSeconds = 30;
    std::uint64_t maxCatalogBytes = 4ull * 1024 * 1024;
};

}  // namespace platform
