#pragma once
// What the device says about itself (the phone's device information): names, model, system,
// processor, memory, this installation's unique id and the app's version and package id.
// Read from the OS once and cached; Read() with other sources serves tests.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class DeviceInfo {
public:
    std::string deviceName;       ///< the host name
    std::string deviceModel;      ///< DMI product name, else the machine architecture
    std::string operatingSystem;  ///< e.g. "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64"
    std::string deviceUniqueId;   ///< UUID kept in the data folder
    std::string processorType;    ///< the processor's model name
    int processorCount = 0;       ///< logical cores
    int systemMemorySize = 0;     ///< megabytes
    std::string appVersion;       ///< build settings `appVersion`
    std::string packageId;        ///< build settings `packageId`

    bool IsAndroid() const { return false; }

    /// Where Read() looks. The defaults are the live system's files; an empty id file means
    /// DeviceId::FILE_NAME in the data folder.
    struct Sources {
        std::vector<std::filesystem::path> osRelease{"/etc/os-release", "/usr/lib/os-release"};
        std::filesystem::path cpuInfo = "/proc/cpuinfo";
        std::filesystem::path memInfo = "/proc/meminfo";
        std::filesystem::path productName = "/sys/devices/virtual/dmi/id/product_name";
        std::filesystem::path deviceIdFile;
    };

    /// Read on first use, then the same record for the rest of the run. Thread-safe.
    static const DeviceInfo& Current();
    /// Forgets the cached record, as a fresh process would (tests); earlier references dangle.
    static void ResetCache();
    static DeviceInfo Read(const Sources& sources);
    static DeviceInfo Read() { return Read(Sources{}); }
};

}  // namespace platform
