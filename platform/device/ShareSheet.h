#pragma once
// The native share sheet. A desktop has no share targets, so each share is written to the log
// and appended to share.jsonl in the data folder, where tests and flows read what was shared.
#include <string>

namespace platform {

class ShareSheet {
public:
    static constexpr const char* RECORD_FILE = "share.jsonl";

    struct Request {
        std::string subject;
        std::string title;
        std::string text;
        std::string filePath;  ///< one attachment, or empty
        std::string mimeType;  ///< of the attachment, e.g. "image/png"
    };

    /// Any thread. False when the record could not be written (logged).
    static bool Share(const Request& request);
};

}  // namespace platform
