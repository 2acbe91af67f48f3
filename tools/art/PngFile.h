#pragma once
// The smallest PNG writer the pictures need: 8-bit RGBA, one IDAT, best zlib compression.
#include <cstdint>
#include <string>
#include <vector>

namespace Korvane::Art {

/// `rgba` holds width * height * 4 bytes, top row first; false when the file is not written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace Korvane::Art
