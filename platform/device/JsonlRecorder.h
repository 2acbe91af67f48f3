#pragma once
// Appends records, one JSON object per line, to a file in the data folder (owner-only, 0600).
// Each line goes out in one append write, so concurrent writers never interleave inside a line.
// Text values pass the redaction filter first, like every other record of the client.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class JsonlRecorder {
public:
    /// `fileName` is resolved in the data folder at each append.
    explicit JsonlRecorder(std::string fileName);

    /// Writes {"timestamp": ..., "kind": kind, ...fields}; false with a log line on failure.
    bool Append(std::string_view kind, const nlohmann::json& fields);

    std::filesystem::path Path() const;

    /// UTC, ISO 8601 with milliseconds: 2024-05-01T12:30:05.123Z.
    static std::string Timestamp();

private:
    bool WriteLine(const std::string& line);

    const std::string fileName;
    std::mutex mutex;
};

}  // namespace platform
