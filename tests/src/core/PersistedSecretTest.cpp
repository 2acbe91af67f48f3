/*
 * Checks how the persisted login key moves between two stores: a secure one, where it belongs, and
 * the plain settings store, where an earlier value may still lie. The tests plant values directly
 * in either store, then read, assign or delete through GameConstants::AuthKey and inspect both
 * stores afterwards. They also check that a key which has passed through AuthKey is masked by the
 * process-wide redaction.
 */
#include "core/GameConstants.h"

#include "platform/engine/Redaction.h"
#include "src/core/FreshStores.h"

#include <gtest/gtest.h>

#include <memory>

namespace Korvane::Tests {
namespace {

constexpr std::string_view KEY = "k3y-0f-the-login-7f2a";
constexpr std::string_view OLDER_KEY = "older-login-key-19c4";

class AuthKeyTest : public FreshStores {
protected:
    void TearDown() override {
        // Registered secrets are static state that outlives a test. Left in place, they would
        // break the check in the migration test that KEY is not masked before the first read.
        platform::Redaction::RemoveSecret(KEY);
        platform::Redaction::RemoveSecret(OLDER_KEY);
        FreshStores::TearDown();
    }
    bool Masked(std::string_view secret) {
        return platform::Redaction::Redact("key " + std::string(secret)).find(secret) ==
               std::string::npos;
    }
};

// Stands for a secure store whose keychain is unavailable.
class RefusingSecureStore : public platform::SecureStore {
public:
    std::optional<std::string> Get(std::string_view) const override { return std::nullopt; }
    bool Set(std::string_view, std::string_view) override { return false; }
    void Delete(std::string_view) override {}
};

TEST_F(AuthKeyTest, IsEmptyWhenNothingIsStored) {
    EXPECT_EQ(GameConstants::AuthKey, "");
}

TEST_F(AuthKeyTest, GoesToTheSecureStoreAndNeverToTheSettingsStore) {
    GameConstants::AuthKey = KEY;
    EXPECT_EQ(secure->Get("AUTHKEY"), KEY);
    EXPECT_FALSE(settings->HasKey("AUTHKEY"));
    EXPECT_EQ(GameConstants::AuthKey, KEY);
    EXPECT_TRUE(Masked(KEY));
}

TEST_F(AuthKeyTest, APlainValueOfAnOlderBuildMovesIntoTheSecureStoreOnRead) {
    // Both stores hold a value here, and the plain one must win: it replaces OLDER_KEY in the
    // secure store and disappears from the settings.
    secure->Set("AUTHKEY", OLDER_KEY);
    settings->SetString("AUTHKEY", KEY);
    EXPECT_FALSE(Masked(KEY));

    EXPECT_EQ(GameConstants::AuthKey.Get(), KEY);
    EXPECT_FALSE(settings->HasKey("AUTHKEY"));
    EXPECT_EQ(secure->Get("AUTHKEY"), KEY);
    EXPECT_TRUE(Masked(KEY));
    // The plain value is gone by now, so this second read has to be answered by the secure store.
    EXPECT_EQ(GameConstants::AuthKey.Get(), KEY);
}

TEST_F(AuthKeyTest, AssigningRemovesASupersededPlainValue) {
    settings->SetString("AUTHKEY", OLDER_KEY);
    GameConstants::AuthKey = KEY;
    EXPECT_FALSE(settings->HasKey("AUTHKEY"));
    EXPECT_EQ(GameConstants::AuthKey, KEY);
}

TEST_F(AuthKeyTest, DeletingLeavesNoValueInEitherStore) {
    GameConstants::AuthKey = KEY;
    // Planted after the assignment, since assigning would have removed it; this way Delete finds a
    // value in each store.
    settings->SetString("AUTHKEY", OLDER_KEY);
    GameConstants::AuthKey.Delete();
    EXPECT_EQ(secure->Get("AUTHKEY"), std::nullopt);
    EXPECT_FALSE(settings->HasKey("AUTHKEY"));
    EXPECT_EQ(GameConstants::AuthKey, "");
}

TEST_F(AuthKeyTest, AStoreThatRefusesNeitherLosesTheLegacyValueNorWritesPlainText) {
    platform::SecureStore::SetCurrent(std::make_shared<RefusingSecureStore>());
    settings->SetString("AUTHKEY", OLDER_KEY);
    // The move fails because Set returns false, so the read still returns the plain value and must
    // leave it where it is.
    EXPECT_EQ(GameConstants::AuthKey.Get(), OLDER_KEY);
    EXPECT_EQ(settings->GetString("AUTHKEY"), OLDER_KEY);

    // The refused key may not fall back to the settings store, yet it must be masked in logs even
    // though it was not stored.
    GameConstants::AuthKey = KEY;
    EXPECT_NE(settings->GetString("AUTHKEY"), KEY);
    EXPECT_TRUE(Masked(KEY));
}

}  // namespace
}  // namespace Korvane::Tests
