// The scan for secrets left in the clear: a stored login key or anything shaped like a key or a
// one-time code beside its name is found wherever it is planted; hashes, amounts and phone
// numbers are not secrets; reading a secure store leaves it as it was.
#include "tests/flows/SecretScan.h"

#include "platform/store/EncryptedSecureStore.h"
#include "tests/platform/store/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Korvane::testing::SecretScan;
using platform::testing::TempFolder;

// LOGIN_KEY is put in a secure store, while HASH has the same shape, 64 hex digits, and is stored
// nowhere. Whether HASH counts as a secret therefore depends on the name beside it.
const std::string LOGIN_KEY = "3f9a1c0d5e7b2a4968f0c1d2e3b4a5968778695a4b3c2d1e0f1a2b3c4d5e6f70";
const std::string HASH = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// One line to plant in a log, and whether the scan must report it. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct Plant {
    const char* name;
    std::string line;
    bool secret;
};

void PrintTo(const Plant& plant, std::ostream* out) {
    *out << plant.name;
}

class SecretScanPlanted : public ::testing::TestWithParam<Plant> {};

// The scan covers the whole tree, including the store that holds the key. A case that expects no
// findings therefore also shows that the store's own files do not give the key away.
TEST_P(SecretScanPlanted, FindsWhatIsSecretAndOnlyThat) {
    TempFolder folder;
    const auto data = folder / "flow-x";
    std::filesystem::create_directories(data);
    ASSERT_TRUE(platform::EncryptedSecureStore::Open(data)->Set("AUTHKEY", LOGIN_KEY));
    TempFolder::Write(data / "analytics.jsonl", "{\"event\":\"screen\",\"name\":\"Lobby\"}\n");
    TempFolder::Write(folder / "flow-x.logs", "");
    std::filesystem::create_directories(folder / "logs");
    TempFolder::Write(folder / "logs" / "server.log",
                      "started\n" + GetParam().line + "\nstopped\n");

    SecretScan scan;
    EXPECT_EQ(scan.AddSecureStoreSecrets(folder.Path()), 1);
    const auto findings = scan.ScanTree(folder.Path());
    // A secret line must give exactly one finding, not one for the stored value and another for
    // its shape.
    ASSERT_EQ(findings.size(), GetParam().secret ? 1u : 0u)
        << (findings.empty() ? "" : findings.front().Text());
    if (!findings.empty()) {
        EXPECT_EQ(findings.front().file, folder / "logs" / "server.log");
        // The slice skips the first four characters, because a finding may show the start of what
        // it found. The twenty after them must not appear.
        EXPECT_EQ(findings.front().Text().find(LOGIN_KEY.substr(4, 20)), std::string::npos)
            << "a finding repeats the secret";
    }
}

// Near misses sit beside the real ones: 4829130 starts with the six digits of a code but has
// seven, and 482913 counts under otp but not under amount.
INSTANTIATE_TEST_SUITE_P(
    Lines, SecretScanPlanted,
    ::testing::Values(Plant{"StoredKeyAlone", "auto login with " + LOGIN_KEY, true},
                      Plant{"AlmostTheStoredKey", "key=" + LOGIN_KEY.substr(0, 63) + "X", false},
                      Plant{"OtherKeyInAForm", "auth_key=" + HASH + "&app_version=1", true},
                      Plant{"OtherKeyInJson", "{\"login_key\": \"" + HASH + "\"}", true},
                      Plant{"CodeInJson", "{\"phone\":\"9876543210\",\"otp\":\"482913\"}", true},
                      Plant{"CodeInAForm", "phone=9876543210&otp=482913", true},
                      Plant{"OutboxCode", "{\"latest_code\": \"482913\"}", true},
                      Plant{"CodeInAMessage", "Your Korvane OTP is 482913", true},
                      Plant{"PackHash", "{\"sha256\":\"" + HASH + "\"}", false},
                      Plant{"Amount", "{\"amount\":482913,\"phone\":\"9876543210\"}", false},
                      Plant{"LongerNumber", "otp=4829130", false},
                      Plant{"CodeNameOnly", "otp_events: 3 rows, latest_code absent", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SecretScan, ReadingAStoreLeavesItAsItWas) {
    TempFolder folder;
    ASSERT_TRUE(platform::EncryptedSecureStore::Open(folder.Path())->Set("AUTHKEY", LOGIN_KEY));
    // Both files are read after Set has written the store, so any later difference comes from
    // SecureStoreValues.
    const std::string before = TempFolder::Read(folder / "secure.db");
    const std::string key = TempFolder::Read(folder / "secure.key");
    const auto values = SecretScan::SecureStoreValues(folder.Path());
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values.front().first, "AUTHKEY");
    EXPECT_EQ(values.front().second, LOGIN_KEY);
    EXPECT_EQ(TempFolder::Read(folder / "secure.db"), before);
    EXPECT_EQ(TempFolder::Read(folder / "secure.key"), key);
}

TEST(SecretScan, AKnownSecretIsFoundInsideBinaryFiles) {
    TempFolder folder;
    SecretScan scan;
    scan.AddKnownSecret(LOGIN_KEY, "the key");
    // The length 8 is needed because the literal starts with a null character, where a plain C
    // string would end. Two control bytes and the six letters of SQLite put the key at offset 8.
    TempFolder::Write(folder / "settings.db", std::string("\0\x01SQLite", 8) + LOGIN_KEY + '\0');
    const auto findings = scan.ScanTree(folder.Path());
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings.front().offset, 8u);
}

}  // namespace
