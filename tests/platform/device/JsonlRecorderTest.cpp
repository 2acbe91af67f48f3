/*
 * Appends records through JsonlRecorder, and through ShareSheet on top of it, then reads the file
 * back from disk and checks content, order and file mode. The fixture gives each test its own data
 * folder and log capture, and the plain file names passed to the recorder resolve inside that
 * folder. ReadRecords parses line by line and reports a malformed line itself, so a test that only
 * counts records still shows that no line was torn.
 */
#include "platform/device/JsonlRecorder.h"

#include "TempDataFolder.h"
#include "platform/device/ShareSheet.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Redaction.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;
using nlohmann::json;

/// Every line of a JSONL file, each of which must be one JSON object.
std::vector<json> ReadRecords(const std::filesystem::path& file) {
    std::vector<json> records;
    // A file that cannot be opened yields no lines, so callers notice it through their check on
    // the number of records.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a broken line parses to a discarded value, which is not an object:
        // the expectation reports it and reading goes on.
        json record = json::parse(line, nullptr, false);
        EXPECT_TRUE(record.is_object()) << "not a JSON object: " << line;
        records.push_back(std::move(record));
    }
    return records;
}

// Checks the shape only. The length test comes first, so the fixed positions that follow are in
// range.
bool LooksLikeTimestamp(const std::string& text) {
    // 2024-05-01T12:30:05.123Z
    return text.size() == 24 && text[4] == '-' && text[10] == 'T' && text[19] == '.' &&
           text.back() == 'Z';
}

class JsonlRecorderTest : public ::testing::Test {
protected:
    test::TempDataFolder folder;
    ScopedLogCapture log;
};

TEST_F(JsonlRecorderTest, EachShareIsOneOwnerOnlyJsonLineAppendedInOrder) {
    // The text holds a line break and quotes. Written raw, it would split the record, so finding
    // two records and an equal text shows that both were escaped.
    const ShareSheet::Request invite{"Invite", "Send Invitation",
                                     "Download the korvane using this link: x\n\"quoted\"",
                                     (folder.Data() / "Invite.png").string(), "image/png"};
    ASSERT_TRUE(ShareSheet::Share(invite));
    ASSERT_TRUE(ShareSheet::Share({"Share", "Share Code", "code 1234", "", ""}));

    const auto file = folder.Data() / ShareSheet::RECORD_FILE;
    EXPECT_EQ(test::TempDataFolder::Mode(file), 0600u);
    const std::vector<json> records = ReadRecords(file);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["kind"], "share");
    EXPECT_TRUE(LooksLikeTimestamp(records[0]["timestamp"].get<std::string>()));
    EXPECT_EQ(records[0]["subject"], "Invite");
    EXPECT_EQ(records[0]["title"], "Send Invitation");
    EXPECT_EQ(records[0]["text"], invite.text);
    EXPECT_EQ(records[0]["file"], invite.filePath);
    EXPECT_EQ(records[0]["mimeType"], "image/png");
    EXPECT_EQ(records[1]["title"], "Share Code");
    EXPECT_TRUE(log->Contains("share: subject \"Invite\""));
}

TEST_F(JsonlRecorderTest, AnExistingFileKeepsItsLinesAndBecomesOwnerOnly) {
    // The data folder does not exist yet, and an output stream does not create missing folders.
    std::filesystem::create_directories(folder.Data());
    const auto file = folder.Data() / "events.jsonl";
    // The temporary stream closes at the end of the statement, so this line is on disk before the
    // recorder opens the file.
    std::ofstream(file) << R"({"kind":"earlier"})"
                        << "\n";
    // Set explicitly because the mode of a new file depends on the umask. Starting from 0644, the
    // final 0600 must come from the recorder.
    std::filesystem::permissions(file, std::filesystem::perms(0644));

    JsonlRecorder recorder("events.jsonl");
    ASSERT_TRUE(recorder.Append("later", {{"n", 1}}));
    const std::vector<json> records = ReadRecords(file);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["kind"], "earlier");
    EXPECT_EQ(records[1]["kind"], "later");
    EXPECT_EQ(records[1]["n"], 1);
    EXPECT_EQ(test::TempDataFolder::Mode(file), 0600u);
}

TEST_F(JsonlRecorderTest, ConcurrentWritersNeverBreakALine) {
    constexpr int THREADS = 4, EACH = 100;
    // Two recorders on one file: threads 1 and 3 share the first, 0 and 2 the second, so writers
    // compete both within one object and across objects.
    JsonlRecorder first("events.jsonl"), second("events.jsonl");
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The thread number is captured by value because the loop changes it; the references stay
        // valid because the threads are joined below.
        threads.emplace_back([&, t] {
            JsonlRecorder& recorder = t % 2 ? first : second;
            for (int i = 0; i < EACH; ++i)
                recorder.Append("tick", {{"thread", t}, {"text", std::string(300, 'a' + t)}});
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(ReadRecords(first.Path()).size(), static_cast<size_t>(THREADS * EACH));
}

TEST_F(JsonlRecorderTest, TextsAreRedactedAndBadUtf8DoesNotLoseTheRecord) {
    // Registered secrets outlive the recorder, so the test removes its own again after the append.
    Redaction::AddSecret("secret-login-key-42");
    JsonlRecorder recorder("events.jsonl");
    ASSERT_TRUE(recorder.Append("share", {{"text", "key secret-login-key-42 here"},
                                          {"nested", {{"list", {"secret-login-key-42"}}}},
                                          {"bad", std::string("caf\xC3")},
                                          {"kind", "overridden?"}}));
    Redaction::RemoveSecret("secret-login-key-42");
    // Searching the raw file covers the nested list as well as the top-level text.
    const std::string content = test::TempDataFolder::ReadFile(recorder.Path());
    EXPECT_EQ(content.find("secret-login-key-42"), std::string::npos);
    const std::vector<json> records = ReadRecords(recorder.Path());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["kind"], "share") << "a field cannot replace the kind";
    EXPECT_NE(records[0]["text"].get<std::string>().find(Redaction::MASK), std::string::npos);
    // The lone lead byte is invalid UTF-8, on which the JSON library throws by default when
    // writing. Only the readable start is pinned, not what replaces the byte.
    EXPECT_TRUE(records[0]["bad"].get<std::string>().starts_with("caf"));
}

// Analytics and SDK fields arrive by name: a number or a nested value under a secret's name
// has no text that names it.
TEST_F(JsonlRecorderTest, FieldsNamedLikeSecretsAreBlankedWhateverTheirValue) {
    JsonlRecorder recorder("events.jsonl");
    ASSERT_TRUE(recorder.Append(
        "event", {{"otp", 777888},
                  {"parameters", {{"OTP", "4455"}, {"auth_key", {{"v", "k3y"}}}, {"n", 7}}},
                  {"list", {{{"razorpay_signature", "5ig"}}}}}));
    const std::string content = test::TempDataFolder::ReadFile(recorder.Path());
    // "k3y" sits under the harmless name "v", so it disappears only if the whole object under
    // "auth_key" is blanked.
    for (const char* secret : {"777888", "4455", "k3y", "5ig"})
        EXPECT_EQ(content.find(secret), std::string::npos) << secret;
    const std::vector<json> records = ReadRecords(recorder.Path());
    ASSERT_EQ(records.size(), 1u);
    // A blanked number becomes an empty string, so the field's JSON type changes while its name
    // stays.
    EXPECT_EQ(records[0]["otp"], "");
    EXPECT_EQ(records[0]["parameters"], (json{{"OTP", ""}, {"auth_key", ""}, {"n", 7}}));
    EXPECT_EQ(records[0]["list"][0]["razorpay_signature"], "");
}

TEST_F(JsonlRecorderTest, AnUnwritableFileIsReportedNotClaimed) {
    // A folder under the file's name blocks opening even for root, whom file permissions would not
    // stop.
    std::filesystem::create_directories(folder.Data() / "events.jsonl");  // a folder in the way
    JsonlRecorder recorder("events.jsonl");
    EXPECT_FALSE(recorder.Append("tick", json::object()));
    EXPECT_TRUE(log->Contains("cannot open"));
}

}  // namespace
