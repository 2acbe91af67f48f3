/*
 * Encodes RGBA pixels as a complete PNG in memory, then writes it to disk in one go. WritePng
 * checks the buffer size, has FilteredRows prepare the rows, deflates them with zlib and appends
 * the signature and chunks to one byte vector. The output is opened only after compression
 * succeeds, so a rejected size or a zlib error leaves an existing file untouched.
 */
#include "tools/art/PngFile.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <string_view>

namespace Korvane::Art {
namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so the start is taken after the length is
    // written.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

/// Rows with PNG's "Up" filter: flat pictures repeat rows, so the differences are mostly zero.
std::vector<uint8_t> FilteredRows(int width, int height, const std::vector<uint8_t>& rgba) {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> rows;
    rows.reserve((stride + 1) * static_cast<size_t>(height));
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        // Each row begins with its filter type, 2 for Up, hence the stride + 1 in the reserve.
        rows.push_back(2);
        for (size_t i = 0; i < stride; ++i) {
            // The row above the first counts as zeros. The difference wraps modulo 256, so 3 under
            // 5 is stored as 254.
            const uint8_t above = y > 0 ? rgba[(y - 1) * stride + i] : 0;
            rows.push_back(static_cast<uint8_t>(rgba[y * stride + i] - above));
        }
    }
    return rows;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    const std::vector<uint8_t> rows = FilteredRows(width, height, rgba);
    // Worst-case size for the buffer; compress2 replaces it with the real size, to which packed is
    // then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) !=
        Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no interlace

    constexpr std::array<uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> file(SIGNATURE.begin(), SIGNATURE.end());
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace Korvane::Art
