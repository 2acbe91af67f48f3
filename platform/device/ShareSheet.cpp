/*
 * Writes each share request to the log and as one "share" record, and reports whether the record
 * was appended.
 */
#include "platform/device/ShareSheet.h"

#include "platform/device/JsonlRecorder.h"
#include "platform/engine/Log.h"

namespace platform {

bool ShareSheet::Share(const Request& request) {
    // Built on the first share and used by later ones; the language runs this initialization once
    // even when threads arrive together.
    static JsonlRecorder recorder(RECORD_FILE);
    Log::Info("share: subject \"{}\", title \"{}\", file \"{}\" ({}), text: {}", request.subject,
              request.title, request.filePath, request.mimeType, request.text);
    return recorder.Append("share", {{"subject", request.subject},
                                     {"title", request.title},
                                     {"text", request.text},
                                     {"file", request.filePath},
                                     {"mimeType", request.mimeType}});
}

}  // namespace platform
