#pragma once
// The content tests' fixture: a content folder in a temporary directory with one pack source,
// its pack build served by an HTTPS fake, an engine in simulated time with an HTTP client, and
// content systems over a cache folder of their own ("a run" each).
#include "platform/assets/ContentSystem.h"
#include "platform/assets/PackBuild.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "support/HttpsFake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace assetstest {

namespace fs = std::filesystem;

/// The fake's certificate is self-signed; these tests are not about the pin.
class AcceptAnyCertificate : public platform::CertificateHandler {
public:
    bool ValidateCertificate(std::span<const std::uint8_t>) override { return true; }
};

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("korvane-assets-" + std::to_string(seed()));
        previousRoot = platform::DataFolder::ContentRoot();
        platform::DataFolder::SetContentRoot(Content());
        WriteFile(Content() / "packs/Road/pack.json",
                  R"({"sources": ["road"], "labels": ["Roads"]})");
        WriteFile(Content() / "road/Generator.json",
                  R"({"name": "Generator", "children": [{"prefab": "road/Block.json"}]})");
        WriteFile(Content() / "road/Block.json", R"({"name": "Block"})");
        WriteFile(Content() / "road/sign.bin", std::string(3000, 's'));
        WriteFile(Content() / "prefabs/Local.json", R"({"name": "Local"})");
    }
    ~ContentFixture() override {
        platform::DataFolder::SetContentRoot(previousRoot);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path Content() const { return folder / "content"; }
    fs::path Out() const { return folder / "out"; }
    fs::path CacheFolder() const { return folder / "cache"; }

    /// Builds the packs and serves the catalog and every pack as the game server does.
    platform::ContentCatalog BuildAndServe() {
        auto built = platform::PackBuild::Run(Content(), Out());
        EXPECT_TRUE(built.Ok()) << built.Error();
        fake.SetReply("/content/catalog.json", 200, ReadFile(Out() / "catalog.json"));
        for (const auto& [name, pack] : built.Value().packs)
            fake.SetDownload(pack.address, ReadFile(Out() / "packs" / (name + ".zip")));
        return built.Value();
    }

    std::unique_ptr<platform::ContentSystem> NewSystem() {
        platform::ContentSystemOptions options;
        options.baseAddress = fake.BaseUrl();
        options.cacheFolder = CacheFolder();
        options.http = &client;
        options.certificateHandler = [] { return std::make_shared<AcceptAnyCertificate>(); };
        options.packStallSeconds = packStallSeconds;
        return std::make_unique<platform::ContentSystem>(sim.engine(), options);
    }

    /// Ticks frames until `done`, waiting on the transport between them; bounded in wall time.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client.WaitForCompletion(0.002);
            sim.Step();
        }
        return true;
    }
    template <typename T>
    const platform::Outcome<T>& Finish(platform::ContentOperation<T>& op) {
        EXPECT_TRUE(RunUntil([&] { return op.IsDone(); })) << "the operation did not finish";
        return op.Result();
    }

    /// Adopts the served catalog in `system`, as the preloader's chain does.
    void Adopt(platform::ContentSystem& system) {
        auto check = system.CheckForCatalogUpdates();
        ASSERT_TRUE(Finish(check).Ok()) << check.Result().Error();
        auto update = system.UpdateCatalogs(check.Result().Value());
        ASSERT_TRUE(Finish(update).Ok()) << update.Result().Error();
    }

    size_t RequestsFor(const std::string& path) const {
        size_t count = 0;
        for (const auto& request : fake.Requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    support::HttpsFake fake;       // first: destroyed last, after the client
    double packStallSeconds = 30;  ///< for the systems made from now on
    platform::Simulation sim{60};
    platform::HttpClient client{sim.engine()};
    fs::path folder;
    fs::path previousRoot;
};

}  // namespace assetstest
