#pragma once
// A fixture that gives every test an empty settings store and an empty secure store, and
// leaves fresh ones behind so no test sees another's values.
#include "platform/store/MemorySecureStore.h"
#include "platform/store/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace Korvane::Tests {

class FreshStores : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SettingsStore::SetCurrent(settings);
        platform::SecureStore::SetCurrent(secure);
    }
    void TearDown() override {
        platform::SettingsStore::SetCurrent(nullptr);
        platform::SecureStore::SetCurrent(nullptr);
    }

    std::shared_ptr<platform::MemorySettingsStore> settings =
        std::make_shared<platform::MemorySettingsStore>();
    std::shared_ptr<platform::MemorySecureStore> secure =
        std::make_shared<platform::MemorySecureStore>();
};

}  // namespace Korvane::Tests
