// The behaviour every settings store shares, run against the in-memory and the SQLite backend.
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"
#include "tests/platform/store/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace {

using platform::SettingKind;
using platform::SettingsStore;
using platform::testing::TempFolder;

// Ignores the folder, but takes it so that both backends can be made by the same call.
struct MemoryBackend {
    static std::shared_ptr<SettingsStore> Make(const TempFolder&) {
        return std::make_shared<platform::MemorySettingsStore>();
    }
};

// Puts its database in the fixture's folder, so every test starts with an empty store.
struct SqliteBackend {
    static std::shared_ptr<SettingsStore> Make(const TempFolder& folder) {
        return platform::SqliteSettingsStore::Open(folder.Path());
    }
};

// Holds one fresh store made by the backend under test. The folder is declared before the store
// because Make uses it during initialisation, and because members are destroyed in reverse, so the
// store closes before its folder goes.
template <typename Backend>
class SettingsStoreContract : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the store
    // without a null check.
    void SetUp() override { ASSERT_NE(store, nullptr); }

    TempFolder folder;
    std::shared_ptr<SettingsStore> store = Backend::Make(folder);
};

class BackendNames {
public:
    // GoogleTest calls this for each type and uses the result in the suite's name, in place of a
    // bare index.
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Each TYPED_TEST below runs once for every type in Backends.
TYPED_TEST_SUITE(SettingsStoreContract, Backends, BackendNames);

TYPED_TEST(SettingsStoreContract, MissingKeysReadTheirDefaults) {
    // The fixture is a template, so its members are only found through this->.
    SettingsStore& s = *this->store;
    EXPECT_EQ(s.GetInt("CURRENT_LANGUAGE", -1), -1);
    EXPECT_EQ(s.GetInt("CURRENT_LANGUAGE"), 0);
    EXPECT_EQ(s.GetFloat("RACE_TIMER", 120), 120.0f);
    EXPECT_EQ(s.GetString("PLAYER_NAME"), "");
    EXPECT_EQ(s.GetString("PLAYER_NAME", "guest"), "guest");
    EXPECT_FALSE(s.HasKey("PLAYER_NAME"));
    EXPECT_EQ(s.KindOf("PLAYER_NAME"), std::nullopt);
}

TYPED_TEST(SettingsStoreContract, IntsRoundTripExactly) {
    SettingsStore& s = *this->store;
    for (int value : {0, 1, -1, 2, 500, INT_MAX, INT_MIN}) {
        s.SetInt("BETTING_ID", value);
        // 42 is not among the values, so a read that fell back to the default would be noticed.
        EXPECT_EQ(s.GetInt("BETTING_ID", 42), value);
    }
    EXPECT_EQ(s.KindOf("BETTING_ID"), SettingKind::Int);
}

TYPED_TEST(SettingsStoreContract, FloatsRoundTripBitForBit) {
    SettingsStore& s = *this->store;
    // Covers the edges of the type: both zeros, the largest value, the smallest subnormal and the
    // infinities. 16777217 is 2^24 + 1, which a float can't hold, so the literal is already
    // rounded to 16777216 before it is stored.
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            5.0f,
                            -120.5f,
                            FLT_MAX,
                            FLT_TRUE_MIN,
                            -FLT_MIN,
                            1e-30f,
                            16777217.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float value : values) {
        s.SetFloat("WALLET_BALANCE", value);
        const float back = s.GetFloat("WALLET_BALANCE", 7.0f);
        EXPECT_EQ(back, value);
        // -0.0f compares equal to 0.0f, so the sign is checked separately.
        EXPECT_EQ(std::signbit(back), std::signbit(value)) << value;
    }
    EXPECT_EQ(s.KindOf("WALLET_BALANCE"), SettingKind::Float);
}

TYPED_TEST(SettingsStoreContract, StringsRoundTripByteForByte) {
    SettingsStore& s = *this->store;
    // The explicit length 8 keeps the zero byte and the "nul" after it. The value with a quote
    // would break an SQL statement that had it pasted into the text.
    const std::string values[] = {
        "",
        "Asha Rao",
        "\xe0\xa4\x85\xe0\xa4\xb6\xe0\xa4\xbe \xe2\x9c\x93",  // Devanagari and a check mark
        std::string("with\0nul", 8),
        "'); DROP TABLE prefs; --",
        "#FF8800CC",
        std::string(100'000, 'x'),
    };
    for (const std::string& value : values) {
        s.SetString("USER_FULL_NAME", value);
        // The non-empty default tells a stored empty string from a missing key.
        EXPECT_EQ(s.GetString("USER_FULL_NAME", "default"), value);
    }
    EXPECT_EQ(s.KindOf("USER_FULL_NAME"), SettingKind::String);
    EXPECT_TRUE(s.HasKey("USER_FULL_NAME"));
}

// Nothing is converted between kinds: even the string "17" read as an int gives the default, not
// 17.
TYPED_TEST(SettingsStoreContract, AGetOfAnotherKindReturnsTheDefault) {
    SettingsStore& s = *this->store;
    s.SetInt("LOGIN", 1);
    s.SetFloat("RACE_DISTANCE", 5);
    s.SetString("USERID", "17");
    EXPECT_EQ(s.GetFloat("LOGIN", -2), -2.0f);
    EXPECT_EQ(s.GetString("LOGIN", "d"), "d");
    EXPECT_EQ(s.GetInt("RACE_DISTANCE", -2), -2);
    EXPECT_EQ(s.GetString("RACE_DISTANCE", "d"), "d");
    EXPECT_EQ(s.GetInt("USERID", -2), -2);
    EXPECT_EQ(s.GetFloat("USERID", -2), -2.0f);
    // A mismatched get leaves the value alone.
    EXPECT_EQ(s.GetInt("LOGIN"), 1);
    EXPECT_EQ(s.GetFloat("RACE_DISTANCE"), 5.0f);
    EXPECT_EQ(s.GetString("USERID"), "17");
}

// A key holds one value of one kind. After the string replaces 12, GetInt no longer finds the old
// number, and after the float the string is gone too.
TYPED_TEST(SettingsStoreContract, ASetOfAnotherKindReplacesTheValueAndItsKind) {
    SettingsStore& s = *this->store;
    s.SetInt("mOrderId", 12);
    s.SetString("mOrderId", "order-12");
    EXPECT_EQ(s.KindOf("mOrderId"), SettingKind::String);
    EXPECT_EQ(s.GetInt("mOrderId", -1), -1);
    EXPECT_EQ(s.GetString("mOrderId"), "order-12");
    s.SetFloat("mOrderId", 2.5f);
    EXPECT_EQ(s.KindOf("mOrderId"), SettingKind::Float);
    EXPECT_EQ(s.GetString("mOrderId", "gone"), "gone");
}

TYPED_TEST(SettingsStoreContract, DeleteRemovesOnlyThatKey) {
    SettingsStore& s = *this->store;
    s.SetString("mOrderId", "order-1");
    s.SetInt("BETTING_ID", 3);
    s.DeleteKey("mOrderId");
    // Deleting a key that was never written must do nothing.
    s.DeleteKey("never-written");
    EXPECT_FALSE(s.HasKey("mOrderId"));
    EXPECT_EQ(s.KindOf("mOrderId"), std::nullopt);
    EXPECT_EQ(s.GetString("mOrderId", "none"), "none");
    EXPECT_EQ(s.GetInt("BETTING_ID"), 3);
}

TYPED_TEST(SettingsStoreContract, KeysReadBackOnlyUnderTheirExactCase) {
    SettingsStore& s = *this->store;
    s.SetFloat("Win_BATTLE", 3);
    s.SetInt("EmailVerified", 1);
    // None of these spellings was written, so they must find nothing, even though they differ from
    // the stored key only in case.
    for (const char* other : {"WIN_BATTLE", "win_battle", "Win_Battle"}) {
        EXPECT_FALSE(s.HasKey(other)) << other;
        EXPECT_EQ(s.GetFloat(other, -1), -1.0f) << other;
    }
    EXPECT_FALSE(s.HasKey("EMAILVERIFIED"));
    EXPECT_EQ(s.GetFloat("Win_BATTLE"), 3.0f);
    EXPECT_EQ(s.GetInt("EmailVerified"), 1);

    // The upper-case twin is a key of its own; writing it leaves the mixed-case one alone.
    s.SetFloat("WIN_BATTLE", 9);
    // The all-lower-case key doesn't exist, so this delete must touch neither of the other two.
    s.DeleteKey("win_battle");
    EXPECT_EQ(s.GetFloat("Win_BATTLE"), 3.0f);
    EXPECT_EQ(s.GetFloat("WIN_BATTLE"), 9.0f);
}

TYPED_TEST(SettingsStoreContract, AnEmptyKeyIsAKeyLikeAnyOther) {
    SettingsStore& s = *this->store;
    s.SetInt("", 4);
    EXPECT_TRUE(s.HasKey(""));
    EXPECT_EQ(s.GetInt(""), 4);
    // A key of one zero byte is not the empty key, so keys must be compared by length and not as
    // zero-terminated text.
    EXPECT_FALSE(s.HasKey(std::string("\0", 1)));
}

}  // namespace
