/*
 * Exercises downloads that go straight to a file, checking both the reply and the bytes left on
 * disk. A test scripts the fake server's answer for one path, usually puts leftover bytes in the
 * target file, sends a request and then reads the file back. The fixture's random content is the
 * reference, so a wrong offset, a gap or a stray byte shows up as a mismatch. Failed transfers
 * matter as much as good ones, because what they leave decides whether a later resume can work.
 */
#include "tests/platform/http/HttpClientFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace platform;
namespace fs = std::filesystem;

class HttpDownloadTest : public httptest::HttpClientFixture {
protected:
    // The folder name is random so that test runs sharing the temp directory stay apart, while the
    // content uses a fixed seed and is the same in every run.
    HttpDownloadTest() {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("korvane-http-" + std::to_string(seed()));
        fs::create_directories(folder);
        std::mt19937 bytes(7);
        content.resize(300000);
        for (char& c : content)
            c = static_cast<char>(bytes());
    }
    ~HttpDownloadTest() override { fs::remove_all(folder); }

    std::string PathOf(const char* name) const { return (folder / name).string(); }
    // Binary mode keeps line-ending bytes in the random content untouched. A file that can't be
    // opened reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Replaces whatever the file held. The temporary stream closes at the end of the statement, so
    // the bytes are written out before a request is sent.
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    HttpRequest Download(const std::string& path, std::uint64_t resumeFrom = 0) {
        HttpRequest request = Pinned(Get(Url("/pack.zip")));
        request.downloadPath = path;
        request.resumeFrom = resumeFrom;
        return request;
    }

    fs::path folder;
    std::string content;
};

TEST_F(HttpDownloadTest, WritesTheBodyToTheFileWithProgress) {
    fake.SetDownload("/pack.zip", content);
    const std::string path = PathOf("pack.zip");
    // A download without an offset must replace these bytes; appending to them would fail the
    // comparison below.
    Write(path, "stale bytes of an older pack that are longer than nothing");
    HttpRequest request = Download(path);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    request.onProgress = [&](std::uint64_t got, std::uint64_t total) {
        progress.emplace_back(got, total);
    };
    const HttpResponse reply = SendAndWait(request);
    ASSERT_TRUE(reply.Succeeded()) << reply.error;
    EXPECT_EQ(reply.body, "");
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing 300000 random bytes.
    EXPECT_TRUE(Read(path) == content);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair<std::uint64_t>(content.size(), content.size()));
    // Progress may repeat a value but must not go backwards.
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1].first, progress[i].first);
}

TEST_F(HttpDownloadTest, ResumeAppendsFromTheOffsetOrRestartsWhenTheRangeIsIgnored) {
    struct Case {
        const char* what;
        bool serverHonoursRange;
        std::string onDisk;  ///< what a first, interrupted download left
        long status;
    };
    const std::string head = content.substr(0, 1000);
    // The '#' bytes differ from the content, so the second case passes only if the 200 reply
    // rewrites the file from byte 0. In the third, the file holds 1007 bytes and the 7 past the
    // offset must not survive.
    for (const Case& c : {Case{"range honoured", true, head, 206},
                          Case{"range ignored", false, std::string(1000, '#'), 200},
                          Case{"longer file than the offset", true, head + "garbage", 206}}) {
        fake.SetDownload("/pack.zip", content, c.serverHonoursRange);
        // Requests are forgotten between cases so that the count of one below holds for each case.
        fake.ClearRequests();
        const std::string path = PathOf("resume.zip");
        Write(path, c.onDisk);
        HttpRequest request = Download(path, 1000);
        std::uint64_t lastProgress = 0;
        request.onProgress = [&](std::uint64_t got, std::uint64_t) { lastProgress = got; };
        const HttpResponse reply = SendAndWait(request);
        ASSERT_TRUE(reply.Succeeded()) << c.what << ": " << reply.error;
        EXPECT_EQ(reply.statusCode, c.status) << c.what;
        EXPECT_TRUE(Read(path) == content) << c.what;
        // Progress counts the resumed bytes too: it ends at 300000, not at the 299000 that were
        // still to come.
        EXPECT_EQ(lastProgress, content.size()) << c.what;
        ASSERT_EQ(fake.Requests().size(), 1u);
        EXPECT_EQ(fake.Requests()[0].Header("Range"), "bytes=1000-") << c.what;
    }
}

// A 206 that would leave a hole (the file is shorter than the offset) must not be written.
TEST_F(HttpDownloadTest, ResumeBeyondTheFileFails) {
    fake.SetDownload("/pack.zip", content);
    const std::string path = PathOf("short.zip");
    Write(path, content.substr(0, 10));
    const HttpResponse reply = SendAndWait(Download(path, 1000));
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_EQ(Read(path), content.substr(0, 10));
}

TEST_F(HttpDownloadTest, CutConnectionFailsAndLeavesAResumablePrefix) {
    fake.SetDownload("/pack.zip", content, true, 50000);
    const std::string path = PathOf("cut.zip");
    const HttpResponse cut = SendAndWait(Download(path));
    EXPECT_FALSE(cut.Succeeded());
    EXPECT_FALSE(cut.transportOk);
    // This is libcurl's text for a transfer that ended before the announced length.
    EXPECT_EQ(cut.error, "Transferred a partial file");
    const std::string prefix = Read(path);
    // How much reached the disk isn't fixed, so the test only needs a non-empty, correct prefix,
    // whose length becomes the next offset.
    ASSERT_GT(prefix.size(), 0u);
    EXPECT_TRUE(prefix == content.substr(0, prefix.size()));

    fake.SetDownload("/pack.zip", content);
    const HttpResponse resumed = SendAndWait(Download(path, prefix.size()));
    ASSERT_TRUE(resumed.Succeeded()) << resumed.error;
    EXPECT_TRUE(Read(path) == content);
}

TEST_F(HttpDownloadTest, ErrorReplyLeavesTheFileAlone) {
    fake.SetReply("/pack.zip", 503, "maintenance");
    const std::string path = PathOf("kept.zip");
    // Seven bytes, matching the offset sent below, so only the 503 can make this resume fail. Its
    // body must not be appended.
    Write(path, "partial");
    const HttpResponse reply = SendAndWait(Download(path, 7));
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_EQ(reply.error, "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(Read(path), "partial");
}

}  // namespace
