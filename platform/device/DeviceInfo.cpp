/*
 * Collects the host's description from uname, a few system text files, the build settings and the
 * id file into one record. Read() does the work anew at each call and has a fallback for most
 * sources, so a missing file costs detail but does not stop it. Current() keeps one such record
 * behind a mutex until ResetCache() drops it.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/device/DeviceId.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/DataFolder.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#ifndef KORVANE_VERSION
// Used as the default for the appVersion setting when the build defines no version.
#define KORVANE_VERSION ""
#endif

namespace platform {
namespace fs = std::filesystem;
namespace {

std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    // The cast matters: isspace is undefined for negative char values, which bytes above 127 can
    // be.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Nothing means the file could not be opened or read; an empty file gives an empty string.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

/// An os-release value: plain, or quoted with " or ' where a backslash escapes the next byte.
std::string Unquote(std::string_view value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\''))
        return std::string(value);
    const char quote = value.front();
    std::string out;
    // Stops at the first unescaped closing quote and drops what follows: "a\"b" x becomes a"b. A
    // backslash that is the last byte is kept as it is.
    for (size_t i = 1; i < value.size() && value[i] != quote; ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

std::map<std::string, std::string> ParseOsRelease(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string trimmed = Trim(line);
        const size_t eq = trimmed.find('=');
        if (trimmed.empty() || trimmed.front() == '#' || eq == std::string::npos) continue;
        // Split at the first '=', so a value may contain more of them. A repeated key keeps its
        // last value.
        fields[trimmed.substr(0, eq)] = Unquote(Trim(std::string_view(trimmed).substr(eq + 1)));
    }
    return fields;
}

std::string OperatingSystem(const std::vector<fs::path>& osReleaseFiles, const utsname& system) {
    std::string name;
    // The first readable file decides, even if it names no system; the later ones are not merged
    // in.
    for (const fs::path& file : osReleaseFiles) {
        const std::optional<std::string> text = ReadFile(file);
        if (!text) continue;
        auto fields = ParseOsRelease(*text);
        // Missing keys read as empty strings, and Trim() removes the space left over when NAME or
        // VERSION_ID is absent.
        name = !fields["PRETTY_NAME"].empty() ? fields["PRETTY_NAME"]
                                              : Trim(fields["NAME"] + " " + fields["VERSION_ID"]);
        break;
    }
    const std::string kernel = std::string(system.sysname) + " " + system.release;
    return name.empty() ? kernel : name + ", " + kernel;
}

/// The "key : value" fields of /proc/cpuinfo: the first model name and the processor count.
void ReadProcessor(const fs::path& cpuInfo, DeviceInfo& info) {
    int processors = 0;
    std::string model;
    if (const std::optional<std::string> text = ReadFile(cpuInfo)) {
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::string key = Trim(std::string_view(line).substr(0, colon));
            const std::string value = Trim(std::string_view(line).substr(colon + 1));
            // Counts one per logical processor block. The match is case-sensitive, so the
            // "Processor" line below, a model name, is not counted.
            if (key == "processor") ++processors;
            // x86 says "model name"; some ARM kernels only "Processor" or "Hardware".
            if (model.empty() && (key == "model name" || key == "Processor" || key == "Hardware"))
                model = value;
        }
    }
    info.processorType = model;
    // sysconf returns -1 on failure; the maximum turns that into 1, so the count is at least one.
    info.processorCount = processors > 0
                              ? processors
                              : static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

int SystemMemoryMb(const fs::path& memInfo) {
    if (const std::optional<std::string> text = ReadFile(memInfo)) {
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("MemTotal:")) continue;
            // Skips the nine characters of "MemTotal:". "MemTotal: 16384000 kB" gives 16384000 /
            // 1024 = 16000. A value that is zero or not a number falls through to sysinfo.
            std::istringstream fields(line.substr(9));
            long long kilobytes = 0;
            if (fields >> kilobytes && kilobytes > 0) return static_cast<int>(kilobytes / 1024);
        }
    }
    struct sysinfo system {};
    if (::sysinfo(&system) != 0) return 0;
    // totalram counts units of mem_unit bytes. It is widened before the multiplication, which
    // could overflow where unsigned long has 32 bits.
    const unsigned long long bytes =
        static_cast<unsigned long long>(system.totalram) * system.mem_unit;
    return static_cast<int>(bytes / (1024ULL * 1024ULL));
}

struct Cache {
    std::mutex mutex;
    std::unique_ptr<DeviceInfo> info;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

DeviceInfo DeviceInfo::Read(const Sources& sources) {
    utsname system{};
    ::uname(&system);
    DeviceInfo info;
    info.deviceName = system.nodename;
    const std::optional<std::string> product = ReadFile(sources.productName);
    info.deviceModel = product ? Trim(*product) : std::string();
    // Also covers a product file that exists but holds only white space.
    if (info.deviceModel.empty()) info.deviceModel = system.machine;
    info.operatingSystem = OperatingSystem(sources.osRelease, system);
    ReadProcessor(sources.cpuInfo, info);
    if (info.processorType.empty()) info.processorType = system.machine;
    info.systemMemorySize = SystemMemoryMb(sources.memInfo);
    info.appVersion = BuildSettings::GetString("appVersion", KORVANE_VERSION);
    info.packageId = BuildSettings::GetString("packageId");

    fs::path idFile = sources.deviceIdFile;
    if (idFile.empty()) {
        // The folder has to exist before LoadOrCreate() can create its file there.
        DataFolder::Ensure();
        idFile = DataFolder::File(DeviceId::FILE_NAME);
    }
    info.deviceUniqueId = DeviceId::LoadOrCreate(idFile);
    return info;
}

const DeviceInfo& DeviceInfo::Current() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // Read while the lock is held, so threads racing for the first call wait and get the same
    // record.
    if (!cache.info) cache.info = std::make_unique<DeviceInfo>(Read());
    return *cache.info;
}

void DeviceInfo::ResetCache() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.info.reset();
}

}  // namespace platform
