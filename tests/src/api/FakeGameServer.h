#pragma once
// Points the client at the in-process HTTPS fake as its game server, production and staging
// alike (its key pinned), with empty stores and the release settings the forms carry; what
// every fixture that talks to the server sets up first.
#include "platform/device/DeviceInfo.h"
#include "platform/engine/BuildSettings.h"
#include "platform/http/HttpClient.h"
#include "platform/store/MemorySecureStore.h"
#include "platform/store/MemorySettingsStore.h"
#include "tests/support/HttpsFake.h"

#include <memory>

namespace Korvane::Tests {

inline constexpr const char* FAKE_STAGING_PATH = "/staging";

inline void UseFakeGameServer(support::HttpsFake& fake, platform::HttpClient& client) {
    platform::SettingsStore::SetCurrent(std::make_shared<platform::MemorySettingsStore>());
    platform::SecureStore::SetCurrent(std::make_shared<platform::MemorySecureStore>());
    platform::DeviceInfo::ResetCache();
    platform::BuildSettings::Set("productionBaseUrl", fake.BaseUrl());
    platform::BuildSettings::Set("stagingBaseUrl", fake.BaseUrl() + FAKE_STAGING_PATH);
    platform::BuildSettings::Set("pinnedPublicKeys", {fake.PublicKeyHex()});
    platform::BuildSettings::Set("appVersion", "1.2.3");
    platform::BuildSettings::Set("applicationKey", "9D3A0F7B2E61C84A5F0B3D97E2C61");
    platform::BuildSettings::Set("packageId", "in.korvane.test");
    platform::HttpClient::SetCurrent(&client);
}

}  // namespace Korvane::Tests
