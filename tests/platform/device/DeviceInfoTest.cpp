/*
 * Checks how a description of the device is put together from system files, uname and the build
 * settings, and how the device id is kept. Most tests hand DeviceInfo::Read a set of fixture
 * files, so the parsing and its fallbacks do not depend on the host. Current() reads once and
 * caches, so ResetCache stands for a new process start. The id lives in a file of the data folder,
 * and LoadOrCreate has to return the same value across restarts, damage repaired earlier and
 * several threads starting at once.
 */
#include "platform/device/DeviceInfo.h"

#include "TempDataFolder.h"
#include "platform/device/DeviceId.h"
#include "platform/engine/CapturingLogSink.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;

class DeviceInfoTest : public ::testing::Test {
protected:
    // The cache is static and would otherwise carry one test's description, with its device id,
    // into the next.
    void SetUp() override { DeviceInfo::ResetCache(); }
    void TearDown() override { DeviceInfo::ResetCache(); }

    /// Sources made of fixture files; a file given as nullptr does not exist.
    DeviceInfo::Sources Fixture(const char* osRelease, const char* cpuInfo, const char* memInfo,
                                const char* productName) {
        DeviceInfo::Sources sources;
        // For a nullptr the path is still returned, but nothing is written there, so the reader
        // meets a missing file and not an empty one.
        const auto file = [&](const char* name, const char* content) {
            return content ? folder.WriteFile(name, content) : folder.Root() / name;
        };
        // A list of candidate paths, here with a single one.
        sources.osRelease = {file("os-release", osRelease)};
        sources.cpuInfo = file("cpuinfo", cpuInfo);
        sources.memInfo = file("meminfo", memInfo);
        sources.productName = file("product_name", productName);
        return sources;
    }

    // Asks the running system, so expectations that contain the machine type or kernel hold on any
    // host.
    static std::string Machine() {
        utsname system{};
        ::uname(&system);
        return system.machine;
    }
    static std::string Kernel() {
        utsname system{};
        ::uname(&system);
        return std::string(system.sysname) + " " + system.release;
    }

    test::TempDataFolder folder;
    ScopedLogCapture log;
};

TEST_F(DeviceInfoTest, ReadsTheSystemFilesAndTheBuildSettings) {
    BuildSettings::Set("appVersion", "2.3.4");
    BuildSettings::Set("packageId", "in.korvane.racing");
    const DeviceInfo info = DeviceInfo::Read(
        Fixture("# comment\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                "PRETTY_NAME=\"Debian \\\"GNU\\\"/Linux 12 (bookworm)\"\n",
                "processor\t: 0\nmodel name\t: AMD EPYC 7B13\nflags\t: fpu\n\n"
                "processor\t: 1\nmodel name\t: AMD EPYC 7B13\n\nprocessor\t: 2\n",
                "MemTotal:       16318412 kB\nMemFree:  1 kB\n", "Standard PC (Q35)\n"));
    EXPECT_EQ(info.deviceModel, "Standard PC (Q35)");
    // PRETTY_NAME is preferred over NAME and VERSION_ID. Its escaped quotes are resolved, and the
    // kernel is appended after a comma.
    EXPECT_EQ(info.operatingSystem, "Debian \"GNU\"/Linux 12 (bookworm), " + Kernel());
    EXPECT_EQ(info.processorType, "AMD EPYC 7B13");
    EXPECT_EQ(info.processorCount, 3);
    // 16318412 kB divided by 1024 is about 15935.95.
    EXPECT_EQ(info.systemMemorySize, 15935);  // whole megabytes, rounded down
    EXPECT_EQ(info.appVersion, "2.3.4");
    EXPECT_EQ(info.packageId, "in.korvane.racing");
    EXPECT_FALSE(info.deviceName.empty());
    EXPECT_FALSE(info.IsAndroid());
}

TEST_F(DeviceInfoTest, FallsBackWhereTheSystemSaysLess) {
    struct Case {
        const char* osRelease;
        const char* cpuInfo;
        const char* productName;
        std::string operatingSystem;
        std::string processorType;
        std::string deviceModel;
    };
    // Without PRETTY_NAME, NAME and VERSION_ID are joined, and the processor comes from the
    // Hardware line. With neither name, the kernel stands alone, and a product name of blanks
    // counts as missing. In the last case both files are absent. The expected system text is a
    // prefix that includes its own comma.
    const Case cases[] = {
        {"NAME=Alpine\nVERSION_ID=3.19\n", "Hardware : BCM2835\n", nullptr, "Alpine 3.19, ",
         "BCM2835", Machine()},
        {"ID=minimal\n", "processor : 0\n", "  \n", "", Machine(), Machine()},
        {nullptr, nullptr, "Laptop 14\n", "", Machine(), "Laptop 14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operatingSystem + "|" + c.deviceModel);
        const DeviceInfo info =
            DeviceInfo::Read(Fixture(c.osRelease, c.cpuInfo, "MemTotal: 2048 kB\n", c.productName));
        EXPECT_EQ(info.operatingSystem, c.operatingSystem + Kernel());
        EXPECT_EQ(info.processorType, c.processorType);
        EXPECT_EQ(info.deviceModel, c.deviceModel);
        // Stays at least 1 even where there is no cpuinfo to count from.
        EXPECT_GE(info.processorCount, 1);
        EXPECT_EQ(info.systemMemorySize, 2);
    }
}

// The real values differ from host to host, so this checks that each field is filled and not what
// it says.
TEST_F(DeviceInfoTest, ALiveReadDescribesThisMachine) {
    const DeviceInfo info = DeviceInfo::Read();
    EXPECT_FALSE(info.deviceName.empty());
    EXPECT_FALSE(info.deviceModel.empty());
    EXPECT_NE(info.operatingSystem.find(Kernel()), std::string::npos);
    EXPECT_FALSE(info.processorType.empty());
    EXPECT_GE(info.processorCount, 1);
    EXPECT_GT(info.systemMemorySize, 0);
}

TEST_F(DeviceInfoTest, TheDeviceIdIsOneUuidKeptOwnerOnlyInTheDataFolderAcrossStarts) {
    const std::string first = DeviceInfo::Current().deviceUniqueId;
    EXPECT_EQ(&DeviceInfo::Current(), &DeviceInfo::Current()) << "read once, cached";
    EXPECT_TRUE(DeviceId::IsValid(first));
    const auto file = folder.Data() / DeviceId::FILE_NAME;
    // The file holds the id and a newline, while the returned value has none.
    EXPECT_EQ(test::TempDataFolder::ReadFile(file), first + "\n");
    EXPECT_EQ(test::TempDataFolder::Mode(file), 0600u);

    DeviceInfo::ResetCache();  // as a new process would start
    EXPECT_EQ(DeviceInfo::Current().deviceUniqueId, first);

    // While it exists, the second folder takes the place of the first as data folder. After the
    // reset no id is found there, so a new one is made.
    test::TempDataFolder otherInstallation;
    DeviceInfo::ResetCache();
    EXPECT_NE(DeviceInfo::Current().deviceUniqueId, first);
}

TEST_F(DeviceInfoTest, ADamagedIdFileIsReplacedOnceAndAWideOneTightened) {
    std::filesystem::create_directories(folder.Data());
    const auto file = folder.Data() / DeviceId::FILE_NAME;
    // Must name the same path as file above: the folder "data" below the root and the value of
    // FILE_NAME.
    folder.WriteFile("data/device-id", "not a uuid\n");
    const std::string replaced = DeviceId::LoadOrCreate(file);
    EXPECT_TRUE(DeviceId::IsValid(replaced));
    EXPECT_TRUE(log->Contains("damaged"));
    // The same value again shows that the replacement was written back and not merely returned.
    EXPECT_EQ(DeviceId::LoadOrCreate(file), replaced);

    const std::string upper = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    // Capitals and a missing newline do not count as damage: the id is kept and returned in small
    // letters.
    folder.WriteFile("data/device-id", upper);
    // Opens the file to group and others. Loading must bring it back to owner only.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    EXPECT_EQ(DeviceId::LoadOrCreate(file), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(test::TempDataFolder::Mode(file), 0600u);
}

TEST_F(DeviceInfoTest, RacingFirstStartsAgreeOnOneId) {
    std::filesystem::create_directories(folder.Data());
    const auto file = folder.Data() / DeviceId::FILE_NAME;
    // Sized before the threads start, so each one writes to its own element without a lock and the
    // vector never reallocates.
    std::vector<std::string> ids(8);
    std::vector<std::thread> threads;
    // The index is captured by value, because the loop changes it while the threads run.
    for (size_t i = 0; i < ids.size(); ++i)
        threads.emplace_back([&, i] { ids[i] = DeviceId::LoadOrCreate(file); });
    for (auto& thread : threads)
        thread.join();
    // A set of size 1 means that all eight threads got the same id, whichever of them created the
    // file.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Data()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST_F(DeviceInfoTest, AnIdThatCannotBeKeptStillServesThisRun) {
    // The parent folder does not exist, so the id cannot be stored. The caller still gets a valid
    // one, and the log says that it will not last.
    const auto file = folder.Root() / "missing-folder" / DeviceId::FILE_NAME;
    const std::string id = DeviceId::LoadOrCreate(file);
    EXPECT_TRUE(DeviceId::IsValid(id));
    EXPECT_TRUE(log->Contains("holds for this run only"));
}

// Refused are an id without hyphens, one a digit short, one with a letter that is not hexadecimal,
// and an empty string.
TEST(DeviceId, IsValidAcceptsOnlyTheCanonicalForm) {
    EXPECT_TRUE(DeviceId::IsValid("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_FALSE(DeviceId::IsValid("0f8fad5bd9cb469fa16570867728950e"));
    EXPECT_FALSE(DeviceId::IsValid("0f8fad5b-d9cb-469f-a165-70867728950"));
    EXPECT_FALSE(DeviceId::IsValid("0f8fad5b-d9cb-469f-a165-70867728950g"));
    EXPECT_FALSE(DeviceId::IsValid(""));
}

}  // namespace
