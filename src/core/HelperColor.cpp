// The colour conversions of Helper: alpha, hex texts, integer channels, brightness.
#include "core/Helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Korvane {
namespace {

using platform::Color;

constexpr float CHANNEL_MAX = 255.0f;

// Rounded, not truncated: c = v / 255 must give v back.
int ToByte(float channel) {
    // Clamping first keeps the result within 0 to 255, so the hex formats below print exactly two
    // digits per channel. A channel of 0.5 gives 127.5, which rounds to 128 and prints as 80.
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * CHANNEL_MAX));
}

// Two hex digits at `at`, or -1.
int ByteAt(std::string_view text, size_t at) {
    // Reads two characters without a bounds check; ColorFromHex only calls this with an even
    // length of 6 or 8.
    const int high = Helper::HexToInt(text[at]);
    const int low = Helper::HexToInt(text[at + 1]);
    // Each digit is tested before they are combined: "1G" would otherwise give 16 - 1 = 15, which
    // looks like a valid byte.
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

Color Helper::WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

std::string Helper::HexFromColor(Color color, bool includeHash) {
    return fmt::format("{}{:02X}{:02X}{:02X}", includeHash ? "#" : "", ToByte(color.r),
                       ToByte(color.g), ToByte(color.b));
}

std::string Helper::HexRgbaFromColor(Color color, bool includeHash) {
    return fmt::format("{}{:02X}", HexFromColor(color, includeHash), ToByte(color.a));
}

std::optional<Color> Helper::ColorFromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so a six-digit text, which fills only the first three entries, comes
    // out opaque.
    int channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 < text.size(); ++i) {
        channels[i] = ByteAt(text, i * 2);
        if (channels[i] < 0) return std::nullopt;
    }
    return ColorFromInt(channels[0], channels[1], channels[2], channels[3]);
}

Color Helper::ColorFromInt(int r, int g, int b, int a) {
    // Nothing is clamped here: 510 gives 2.0 and a negative input stays negative.
    return {static_cast<float>(r) / CHANNEL_MAX, static_cast<float>(g) / CHANNEL_MAX,
            static_cast<float>(b) / CHANNEL_MAX, static_cast<float>(a) / CHANNEL_MAX};
}

Color Helper::FromArgb(int alpha, int red, int green, int blue) {
    return ColorFromInt(red, green, blue, alpha);
}

Color Helper::FromArgb(std::uint32_t argb) {
    // For 0x80FF0000 the shifts by 24 and 16 give alpha 128 and red 255, and the other two
    // channels are 0.
    const auto channel = [argb](int shift) { return static_cast<int>((argb >> shift) & 0xFFu); };
    return FromArgb(channel(24), channel(16), channel(8), channel(0));
}

int Helper::HexToInt(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

Color Helper::ChangeColorBrightness(Color color, float factor) {
    factor = std::clamp(factor, -1.0f, 1.0f);
    const auto shift = [factor](float channel) {
        // With a channel of 0.4, factor -0.5 gives 0.2 and factor 0.5 gives 0.6 * 0.5 + 0.4 = 0.7.
        // Alpha is passed through unchanged.
        return factor < 0 ? channel * (1 + factor) : (1 - channel) * factor + channel;
    };
    return {shift(color.r), shift(color.g), shift(color.b), color.a};
}

}  // namespace Korvane
