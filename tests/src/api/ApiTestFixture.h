#pragma once
// A fixture for the server client: an engine, an HTTP client, the in-process HTTPS fake as
// production and staging server (its key pinned), empty stores, a temporary data folder for
// the analytics sink, captured logs, and an APIManager and AnalyticsTracker on objects.
#include "api/APIManager.h"
#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "platform/sdk/AnalyticsLayer.h"
#include "platform/store/MemorySecureStore.h"
#include "platform/store/MemorySettingsStore.h"
#include "tests/platform/device/TempDataFolder.h"
#include "tests/src/api/FakeGameServer.h"
#include "tests/support/HttpsFake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace Korvane::Tests {

/// What one operation's callbacks reported.
struct Outcome {
    int successes = 0;
    int failures = 0;
    std::string text;  ///< the last reply or error text

    bool Done() const { return successes + failures > 0; }
    APIManager::Callback OnSuccess() {
        return [this](std::string_view t) { ++successes, text = t; };
    }
    APIManager::Callback OnFailed() {
        return [this](std::string_view t) { ++failures, text = t; };
    }
};

class ApiTest : public ::testing::Test {
protected:
    static constexpr const char* STAGING_PATH = FAKE_STAGING_PATH;

    void SetUp() override {
        Korvane::Tests::UseFakeGameServer(fake, client);
        platform::BuildSettings::Set("certificateFingerprint", "AA:BB");
    }

    void TearDown() override {
        platform::HttpClient::SetCurrent(nullptr);
        for (platform::GameObject* object : objects)
            if (platform::GameObject::Exists(object)) platform::GameObject::Destroy(object);
        sim.Step();
        GameConstants::isStagingBuild = false;
        platform::DeviceInfo::ResetCache();
        platform::SettingsStore::SetCurrent(nullptr);
        platform::SecureStore::SetCurrent(nullptr);
    }

    /// Creates the manager (and, when asked, the tracker) as the first scene would.
    APIManager& Manager(bool withTracker = true) {
        if (withTracker && !AnalyticsTracker::Instance)
            NewObject("AnalyticsTracker")->AddComponent<AnalyticsTracker>();
        if (!APIManager::Instance) NewObject("APIManager")->AddComponent<APIManager>();
        return *APIManager::Instance;
    }

    platform::GameObject* NewObject(const std::string& name) {
        platform::Engine& engine = sim.engine();
        objects.push_back(platform::GameObject::Create(engine, engine.scenes.ActiveScene(), name));
        return objects.back();
    }

    /// Ticks frames until `done` holds; the wall-clock bound only guards against a hang.
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            sim.Step();
            std::this_thread::yield();
        }
        return true;
    }
    /// Ticks until nothing is in flight any more.
    bool Settle() {
        return Pump([this] { return client.InFlight() == 0; });
    }

    /// Analytics events of this test named `name`.
    static std::vector<nlohmann::json> Events(std::string_view name) {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& record : platform::AnalyticsLayer::Recorded())
            if (record.value("name", "") == name) out.push_back(record["parameters"]);
        return out;
    }

    platform::test::TempDataFolder folder;  // first: resets the build settings
    platform::ScopedLogCapture logs;
    support::HttpsFake fake;
    platform::Simulation sim;
    platform::HttpClient client{sim.engine()};
    std::vector<platform::GameObject*> objects;
};

}  // namespace Korvane::Tests
