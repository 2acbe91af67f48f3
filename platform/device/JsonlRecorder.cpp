/*
 * Turns a kind and a set of fields into one line of JSON and appends it to a file in the data
 * folder. Append builds the record, passes the fields through the two mutually recursive redaction
 * helpers, serialises the result, then takes the mutex and hands the line to WriteLine. The file
 * is opened and closed for each record, so no descriptor is kept between calls.
 */
#include "platform/device/JsonlRecorder.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Redaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

namespace platform {
namespace {

nlohmann::json Redacted(const nlohmann::json& value);

// A field named like a secret is blanked whatever its value: {"otp": 777888} has no text
// for Redact() to find its name in.
nlohmann::json RedactedField(const std::string& key, const nlohmann::json& value) {
    // A secret name blanks the whole value, so an object or array under it is dropped without
    // being descended into.
    return Redaction::IsSecretName(key) ? nlohmann::json("") : Redacted(value);
}

nlohmann::json Redacted(const nlohmann::json& value) {
    if (value.is_string()) return Redaction::Redact(value.get_ref<const std::string&>());
    if (!value.is_structured()) return value;
    nlohmann::json out = value.is_object() ? nlohmann::json::object() : nlohmann::json::array();
    // Recursion carries the name check to any depth: in {"a": [{"otp": 5}]} the array element is
    // an object, so its field is still checked by name.
    for (const auto& [key, item] : value.items()) {
        if (value.is_object()) {
            out[key] = RedactedField(key, item);
        } else {
            out.push_back(Redacted(item));
        }
    }
    return out;
}

}  // namespace

JsonlRecorder::JsonlRecorder(std::string name) : fileName(std::move(name)) {}

std::filesystem::path JsonlRecorder::Path() const {
    return DataFolder::File(fileName);
}

std::string JsonlRecorder::Timestamp() {
    using namespace std::chrono;
    // Seconds and milliseconds come from this one reading; two readings could straddle a second
    // and disagree.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return std::string(text, length) + fmt::format(".{:03}Z", millis);
}

bool JsonlRecorder::Append(std::string_view kind, const nlohmann::json& fields) {
    // The ordered type keeps insertion order, so timestamp and kind lead each line.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["timestamp"] = Timestamp();
    record["kind"] = std::string(kind);
    // Fields that are not an object, null included, add nothing; the record is still written. A
    // top-level timestamp or kind in them is skipped, so callers cannot overwrite the two set
    // above.
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items())
            if (key != "timestamp" && key != "kind")
                record[key] = nlohmann::ordered_json(RedactedField(key, value));
    }
    // Invalid UTF-8 in a caller's text must not lose the record: it is replaced, not thrown.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The compact dump escapes line breaks inside strings, so this is the line's sole newline.
    line += '\n';
    std::lock_guard lock(mutex);
    return WriteLine(line);
}

bool JsonlRecorder::WriteLine(const std::string& line) {
    if (!DataFolder::Ensure()) return false;
    const std::filesystem::path path = Path();
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Log::Error("cannot open {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    // A file made by an older build or by hand may be wider than owner-only.
    struct stat info {};
    // The mode given to open applies just to a newly created file. For example, 0644 & 077 is 044,
    // so the file is narrowed to 0600.
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    size_t done = 0;
    // A write may take part of the line: if 200 of 300 bytes go out, the next pass sends the
    // remaining 100.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error("cannot append to {}: {}", path.string(), std::strerror(errno));
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
}

}  // namespace platform
