/*
 * Gives each test its own folder with a certificate, named by process id and a counter so that
 * parallel runs do not collide.
 */
#include "tests/server/TempFolder.h"

#include "server/testing/TestCertificate.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace KorvaneServer::Testing {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    path = (std::filesystem::temp_directory_path() /
            ("korvane-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    TestCertificate::Create(path);
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace KorvaneServer::Testing
