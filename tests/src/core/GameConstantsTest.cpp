/*
 * Checks that the persisted properties of GameConstants are thin views of the settings store. A
 * table describes each property by key, default, reader and writer, and one test runs every row
 * through reading, assigning and raw store access. Separate tests cover exact key spelling,
 * copying between properties, the change events and the fallback of HashKey to a build setting.
 * FreshStores gives each test empty stores, without which the default checks would see older
 * values.
 */
#include "core/GameConstants.h"

#include "platform/engine/BuildSettings.h"
#include "src/core/FreshStores.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Korvane::Tests {
namespace {

using platform::SettingKind;
using Value = std::variant<int, float, bool, std::string>;

// Hides the property's own type behind a variant and two functions, so that properties of four
// value types fit in one table.
struct PropertyCase {
    const char* name;
    std::string_view key;
    Value expectedDefault;
    std::function<Value()> read;
    std::function<void(const Value&)> assign;
};

// T comes from the default written in the row and picks the variant's alternative, so a float
// property needs 120.0f: a plain 120 would be held as an int and never equal the float that is
// read. Text defaults arrive as const char*, which the variant doesn't hold, so Stored turns them
// into std::string.
template <typename Property, typename T>
PropertyCase Case(const char* name, Property& property, std::string_view key, T expected) {
    using Stored = std::conditional_t<std::is_same_v<T, const char*>, std::string, T>;
    // Both lambdas keep a reference to the property, not a copy, so they act on the static object
    // itself.
    return {name, key, Value{Stored(expected)}, [&property] { return Value{property.Get()}; },
            [&property](const Value& v) { property = std::get<Stored>(v); }};
}

// Also turns the property's name into text, which the test shows as its trace when a row fails.
#define ROW(property, key, expected) Case(#property, GameConstants::property, key, expected)

// Every plain persisted property, as the table of settings keys gives it. AuthKey (secure
// store) and HashKey (read-only) have their own tests.
std::vector<PropertyCase> Properties() {
    // A new plain property needs a row here, since the test below sees only what this table lists.
    return {
        ROW(CurrentLanguage, "CURRENT_LANGUAGE", -1),
        ROW(CurrentAvatar, "CURRENT_AVATAR", 0),
        ROW(Login, "LOGIN", false),
        ROW(EmailVerified, "EmailVerified", false),
        ROW(UserMobileNumber, "USER_MOBILE_NUMBER", ""),
        ROW(UserFullName, "USER_FULL_NAME", ""),
        ROW(PlayerName, "PLAYER_NAME", ""),
        ROW(UserEmailAddress, "USER_EMAIL_ADDRESS", ""),
        ROW(UserId, "USERID", ""),
        ROW(DeviceToken, "DEVICE_TOKEN", ""),
        ROW(ReferralCode, "REFERRAL_CODE", ""),
        ROW(BettingId, "BETTING_ID", 1),
        ROW(RaceTimer, "RACE_TIMER", 120.0f),
        ROW(RaceDistance, "RACE_DISTANCE", 5.0f),
        ROW(LastRoomName, "LAST_ROOM_NAME", ""),
        ROW(Music, "MUSIC", true),
        ROW(Sound, "SOUND", true),
        ROW(Vibration, "VIBRATION", true),
        ROW(WalletBalance, "WALLET_BALANCE", 0.0f),
        ROW(WinningBalance, "WINNING_BALANCE", 0.0f),
        ROW(UsableBalance, "USABLE_BALANCE", 0.0f),
        ROW(TotalBattle, "TOTAL_BATTLE", 0.0f),
        ROW(WinBattle, "Win_BATTLE", 0.0f),
        ROW(LoseBattle, "Lose_BATTLE", 0.0f),
        ROW(PrivateRoomCode, "PRIVATE_ROOM_CODE", ""),
        ROW(TargetSetEnable, "TARGET_SET_ENABLE", 0),
        ROW(TimeEventEnable, "TIME_EVENT_ENABLE", 0),
        ROW(MinmumWithdrawalableAmount, "MIN_AMOUNT_FOR_WITHDRAWAL", 0),
        ROW(Update_Race_Timer_After_Minutes, "UPDATE_RACE_TIMER_AFTER_MINUTES", 0),
        ROW(App_Payment_Game_Enabled, "APP_PAYMENT_GATEWAY_ENABLED", 0),
        ROW(Pg_Disabled_Minmum_App_Version, "PG_DISABLED_MINIMUM_APP_VERSION", 0.0f),
        ROW(RaceRecenterCountBreakdown, "RACE_RECENTER_COUNT_BREAKDOWN", 20.0f),
        ROW(FakeAppOnlineUsersCount, "FAKE_APP_ONLINE_USERS_COUNT", 500),
        ROW(RacesCountForEnableBikeMode, "RACES_COUNT_FOR_ENABLE_BIKE_MODE", 20.0f),
        ROW(CelebritySplashScreenEnabled, "CELEBRITY_SPLASH_SCREEN_ENABLED", 0),
        ROW(CelebritySplashScreenServerFileUrl, "CELEBRITY_SPLASH_SCREEN_SERVER_FILE_URL", ""),
        ROW(CelebritySplashScreenLocalFileUrl, "CELEBRITY_SPLASH_SCREEN_LOCAL_FILE_URL", ""),
        ROW(CustomerSupportWebToken, "CUSTOMER_SUPPORT_WEB_TOKEN", ""),
        ROW(CustomerSupportUrl, "CUSTOMER_SUPPORT_URL", ""),
        ROW(MaxWaitTimeForOpponentAfterGameStart, "MAX_WAIT_TIME_FOR_OPPONENT_AFTER_GAME_START",
            30),
        ROW(MaxAllowedPingLatency, "MAX_ALLOWED_PING_LATENCY", 50.0f),
        ROW(MatchMakingTime, "MATCH_MAKING_TIME", 300),
        ROW(SummaryHashKey, "SUMMARY_HASH_KEY", ""),
    };
}

#undef ROW

// Gives a value that differs from the input but has the same type: -1 becomes 6, 120 becomes 127,
// true becomes false and an empty text becomes "changed". Without a difference, an assignment that
// did nothing could pass.
Value Changed(const Value& value) {
    return std::visit(
        [](const auto& v) -> Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return !v;
            else if constexpr (std::is_same_v<T, std::string>)
                return v + "changed";
            else
                return static_cast<T>(v + 7);
        },
        value);
}

// Bools are kept as the integers 1 and 0.
SettingKind StoredKind(const Value& value) {
    // A bool reaches the last line together with int.
    if (std::holds_alternative<float>(value)) return SettingKind::Float;
    if (std::holds_alternative<std::string>(value)) return SettingKind::String;
    return SettingKind::Int;
}

// Reads the store directly, bypassing the property; only the type of the last argument matters,
// not its value. The fallbacks -99 and "<missing>" are values that no row expects, so an int,
// float or text that was never written can't pass for a stored one. A bool counts as true only
// when the stored integer is exactly 1.
Value ReadRaw(const platform::SettingsStore& store, std::string_view key, const Value& like) {
    return std::visit(
        [&](const auto& v) -> Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return store.GetInt(key, -99) == 1;
            else if constexpr (std::is_same_v<T, int>)
                return store.GetInt(key, -99);
            else if constexpr (std::is_same_v<T, float>)
                return store.GetFloat(key, -99);
            else
                return store.GetString(key, "<missing>");
        },
        like);
}

// The counterpart of ReadRaw: it must use the same storage form, with a bool as 1 or 0, or the
// property would misread what was planted.
void WriteRaw(platform::SettingsStore& store, std::string_view key, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                store.SetInt(key, v ? 1 : 0);
            else if constexpr (std::is_same_v<T, int>)
                store.SetInt(key, v);
            else if constexpr (std::is_same_v<T, float>)
                store.SetFloat(key, v);
            else
                store.SetString(key, v);
        },
        value);
}

class GameConstantsTest : public FreshStores {};

TEST_F(GameConstantsTest, EveryPropertyHasItsKeyKindAndDefaultAndGoesStraightToTheStore) {
    std::set<std::string_view> keys;
    // All rows can share one store because each has a key of its own, so an earlier row doesn't
    // disturb a later default.
    for (const PropertyCase& c : Properties()) {
        SCOPED_TRACE(c.name);
        // The insertion reports false for a key already seen. Two properties with one key would
        // overwrite each other's value.
        EXPECT_TRUE(keys.insert(c.key).second) << "key used twice";
        // Nothing has been written under this key yet, so the read must fall back to the default.
        EXPECT_EQ(c.read(), c.expectedDefault);

        const Value changed = Changed(c.expectedDefault);
        c.assign(changed);
        // The kind is checked as well as the value, so a number kept under another kind is caught.
        EXPECT_EQ(settings->KindOf(c.key), StoredKind(changed));
        EXPECT_EQ(ReadRaw(*settings, c.key, changed), changed);

        // Written behind the property's back: a read must see it, nothing is cached.
        WriteRaw(*settings, c.key, c.expectedDefault);
        EXPECT_EQ(c.read(), c.expectedDefault);
    }
}

TEST_F(GameConstantsTest, MixedCaseKeysAreKeptExactly) {
    // The first half writes through the store and reads through the properties, and the second
    // half goes the other way, so both directions must use the same spelling.
    settings->SetFloat("Win_BATTLE", 4);
    settings->SetFloat("Lose_BATTLE", 3);
    settings->SetInt("EmailVerified", 1);
    EXPECT_EQ(GameConstants::WinBattle, 4.0f);
    EXPECT_EQ(GameConstants::LoseBattle, 3.0f);
    EXPECT_TRUE(GameConstants::EmailVerified);

    GameConstants::WinBattle = 9;
    GameConstants::LoseBattle = 8;
    GameConstants::EmailVerified = false;
    EXPECT_EQ(settings->GetFloat("Win_BATTLE"), 9.0f);
    EXPECT_EQ(settings->GetFloat("Lose_BATTLE"), 8.0f);
    EXPECT_EQ(settings->GetInt("EmailVerified", -1), 0);
    // Assigning must not have created an upper-case variant of the key beside the real one.
    for (std::string_view folded : {"WIN_BATTLE", "LOSE_BATTLE", "EMAILVERIFIED", "EMAIL_VERIFIED"})
        EXPECT_FALSE(settings->HasKey(folded)) << folded;
}

TEST_F(GameConstantsTest, AssigningOnePropertyToAnotherCopiesTheValueNotTheKey) {
    GameConstants::UserFullName = "Asha Rao";
    // Both sides are property objects, so a plain member-by-member copy would take over the key
    // too. PlayerName would then write to USER_FULL_NAME, and assigning "asha" below would replace
    // "Asha Rao".
    GameConstants::PlayerName = GameConstants::UserFullName;
    EXPECT_EQ(settings->GetString("PLAYER_NAME"), "Asha Rao");
    GameConstants::PlayerName = "asha";
    EXPECT_EQ(settings->GetString("USER_FULL_NAME"), "Asha Rao");
}

struct EventCase {
    const char* name;
    // These refer to the static property and events themselves, so the test subscribes to the ones
    // the game uses.
    PersistedBool& property;
    platform::Event<>& raised;
    platform::Event<>& silent;
};

TEST_F(GameConstantsTest, MusicAndSoundRaiseTheirEventOnEveryAssignmentAfterWriting) {
    const EventCase cases[] = {
        {"Music", GameConstants::Music, GameConstants::OnMusicChanged,
         GameConstants::OnSoundChanged},
        {"Sound", GameConstants::Sound, GameConstants::OnSoundChanged,
         GameConstants::OnMusicChanged},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> seen;
        int wrongEvent = 0;
        // The handler reads the property while the event is being raised, which reveals whether
        // the write came first. Raised before writing, the three assignments would record true,
        // true, false instead of true, false, false.
        const auto id = c.raised.Subscribe([&] { seen.push_back(c.property); });
        const auto otherId = c.silent.Subscribe([&] { ++wrongEvent; });

        c.property = true;  // already true on a fresh store
        c.property = false;
        // Repeating the same value must still raise the event, hence three entries for only one
        // real change.
        c.property = false;

        // The events outlive this loop pass while the handlers refer to its local variables, so
        // they must be unsubscribed before those variables go.
        c.raised.Unsubscribe(id);
        c.silent.Unsubscribe(otherId);
        EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
        EXPECT_EQ(wrongEvent, 0);
    }
}

class HashKeyTest : public FreshStores {
protected:
    void TearDown() override {
        // Build settings are shared by the whole process, so the fingerprint set here is dropped
        // before the next test. This override replaces the base version, which therefore has to be
        // called explicitly to release the stores.
        platform::BuildSettings::Reset();
        FreshStores::TearDown();
    }
};

TEST_F(HashKeyTest, DefaultsToTheBuildSettingAndPrefersAStoredValue) {
    platform::BuildSettings::Set("certificateFingerprint", "AB:CD:EF");
    EXPECT_EQ(GameConstants::HashKey, "AB:CD:EF");
    // The property is read again after this write, so the stored value must win over the build
    // setting at once.
    settings->SetString("HASH_KEY", "stored");
    EXPECT_EQ(GameConstants::HashKey, "stored");
}

TEST_F(HashKeyTest, ReleaseBuildSettingIsAFingerprintOfTwentyUpperCaseHexPairs) {
    // Loads the settings from the default build file, so this test checks the configured value and
    // not one set by the test.
    ASSERT_TRUE(platform::BuildSettings::Load(platform::BuildSettings::DefaultBuildFile(), {}));
    const std::string fingerprint = GameConstants::HashKey;
    // Twenty pairs are 40 digits, and the 19 colons between them make 59 characters.
    ASSERT_EQ(fingerprint.size(), 59u);
    for (size_t i = 0; i < fingerprint.size(); ++i) {
        const char c = fingerprint[i];
        // Each group is two digits and a colon, so the colons stand at 2, 5 and so on up to 56,
        // and the text ends with the digits at 57 and 58. Lower-case digits are refused.
        if (i % 3 == 2) {
            EXPECT_EQ(c, ':') << i;
        } else {
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << i;
        }
    }
}

}  // namespace
}  // namespace Korvane::Tests
