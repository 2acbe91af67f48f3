#pragma once
// How far the downloads of a content operation have come.
#include <cstdint>

namespace platform {

struct DownloadStatus {
    std::uint64_t totalBytes = 0;       ///< bytes the operation has to download
    std::uint64_t downloadedBytes = 0;  ///< of those, bytes already here
    bool isDone = false;

    /// 0..1; 1 when there is nothing to download.
    float Percent() const {
        if (totalBytes == 0) return isDone ? 1.0f : 0.0f;
        return static_cast<float>(static_cast<double>(downloadedBytes) /
                                  static_cast<double>(totalBytes));
    }
};

}  // namespace platform
