/*
 * Decides whether outside text has one of a set of fixed formats, by scanning its bytes without
 * changing them. The yes-or-no checks rest on a few ASCII tests and on exact, case-sensitive name
 * lists. An address is cut at '@' and then at its dots, and the pieces are judged one by one. A
 * full name takes another path: it is checked as UTF-8, decoded to code points and then judged by
 * those, and the answer is a message instead of a bool.
 */
#include "server/core/Validation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace KorvaneServer::Validation {
namespace {

// Plain comparisons depend on no locale, and they also hold for bytes from 0x80 up, which are
// negative where char is signed and so fall outside the range.
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) {
    return IsAsciiDigit(c) || IsAsciiLetter(c);
}

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::array<std::string_view, 2> RACE_MODES{"TargetSet", "TimeEvent"};
constexpr std::array<std::string_view, 4> TRACKS{"City", "Forest", "Snow", "Desert"};
constexpr std::array<std::string_view, 2> VEHICLE_TYPES{"Car", "Bike"};
constexpr std::array<std::string_view, 8> CAR_MODELS{"Sedan", "Coupe",  "Zonda",     "Dodge",
                                                     "Jeep",  "Muscle", "OffRoader", "Shelby"};
constexpr std::array<std::string_view, 6> BIKE_MODELS{"Ninja",   "Offroad", "Ducati",
                                                      "HondaCB", "Jawa",    "Z1000"};
constexpr std::array<std::string_view, 4> FILTERS{"DAILY", "MONTHLY", "WEEKLY", "TOP_WINNING"};

}  // namespace

// Reads each lead byte for the number of bytes that follow, then gathers six bits from each of
// those. For E2 82 AC, extra is 2 and point goes 0x2, 0x82, 0x20AC. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1;
            point = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            point = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            point = c & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from 0xf8 up, cannot start a
            // character.
            return false;
        }
        // The last byte of the sequence must lie inside the text, which keeps the loop below from
        // reading past its end.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            point = (point << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and points beyond Unicode are not UTF-8.
        static constexpr std::uint32_t MIN_POINT[] = {0, 0x80, 0x800, 0x10000};
        // For example, C0 AF decodes to 0x2F, which is below the 0x80 that two bytes must reach,
        // so this longer spelling of '/' is refused.
        if (point < MIN_POINT[extra] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, that is, one lead byte per character: the
// three bytes E2 82 AC count as 1.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

bool IsDigits(std::string_view text) {
    // The test for empty text is needed because all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

bool IsPhone(std::string_view text) {
    // IsDigits has already limited the first character to '9', so the lower bound is enough. The
    // length test comes first and makes text[0] valid.
    return text.size() == 10 && IsDigits(text) && text[0] >= '6';
}

namespace {

bool IsWordChar(char c) {
    return IsAsciiAlnum(c) || c == '_' || c == '-';
}

/// The text split at every '.', empty pieces kept.
std::vector<std::string_view> DotParts(std::string_view text) {
    // There is at least one piece, even for empty text, and "a." gives "a" and "". The callers
    // rely on the empty pieces to refuse stray dots. The pieces are views into the text and must
    // not outlive it.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// Refusing empty labels rules out a dot at either end and two in a row. "a", "77" and "7.8" pass,
// while "7" alone does not. local[0] exists because a lone label has just been found not empty.
bool IsEmailLocalPart(std::string_view local) {
    const std::vector<std::string_view> labels = DotParts(local);
    for (std::string_view label : labels) {
        if (label.empty() || !std::all_of(label.begin(), label.end(), IsWordChar)) return false;
    }
    // A lone label of one character must be a letter.
    return labels.size() > 1 || local.size() > 1 || IsAsciiLetter(local[0]);
}

bool IsDottedQuad(const std::vector<std::string_view>& labels) {
    if (labels.size() != 4) return false;
    return std::all_of(labels.begin(), labels.end(), [](std::string_view label) {
        // Three digits at most keep the value at 999 or below, so the sum cannot overflow. Leading
        // zeros are accepted, as in "001".
        if (label.empty() || label.size() > 3 || !IsDigits(label)) return false;
        int value = 0;
        for (char c : label)
            value = value * 10 + (c - '0');
        return value <= 255;
    });
}

bool IsHostName(const std::vector<std::string_view>& labels) {
    if (labels.size() < 2) return false;
    const std::string_view last = labels.back();
    if (last.size() < 2 || last.size() > 4 || !std::all_of(last.begin(), last.end(), IsAsciiLetter))
        return false;
    // The last label was judged above by its own rule and is left out here. "ab.com" passes, while
    // "a.com" fails because its first label has a single character.
    return std::all_of(labels.begin(), labels.end() - 1, [](std::string_view label) {
        return label.size() >= 2 && IsAsciiLetter(label[0]) &&
               std::all_of(label.begin(), label.end(), IsWordChar);
    });
}

}  // namespace

bool IsEmail(std::string_view text) {
    if (text.size() > MAX_EMAIL_LENGTH) return false;
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view domain = text.substr(at + 1);
    // A second '@' is refused here. An empty domain needs no test of its own: it becomes one empty
    // label, which is too few for both forms below.
    if (domain.find('@') != std::string_view::npos || !IsEmailLocalPart(text.substr(0, at)))
        return false;
    const std::vector<std::string_view> labels = DotParts(domain);
    return IsDottedQuad(labels) || IsHostName(labels);
}

bool IsPlayerName(std::string_view text) {
    if (text.empty() || text.size() > 30) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return IsAsciiAlnum(c) || c == '_' || c == '-' || c == '.'; });
}

bool IsUpiId(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) return false;
    const std::string_view name = text.substr(0, at);
    const std::string_view handle = text.substr(at + 1);
    if (name.size() < 2 || name.size() > 64 || handle.size() < 2 || handle.size() > 32)
        return false;
    const bool nameOk = std::all_of(name.begin(), name.end(), [](char c) {
        return IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-';
    });
    // Since the handle takes letters only, a second '@' in the text fails here.
    return nameOk && std::all_of(handle.begin(), handle.end(), IsAsciiLetter);
}

bool IsBankAccountNumber(std::string_view text) {
    return text.size() >= 9 && text.size() <= 18 && IsDigits(text);
}

// Lower-case letters pass too, so the caller does the upper-casing. The length test must come
// first, as the fixed positions below depend on it.
bool IsIfsc(std::string_view text) {
    if (text.size() != 11) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!IsAsciiLetter(text[i])) return false;
    }
    if (text[4] != '0') return false;
    return std::all_of(text.begin() + 5, text.end(), IsAsciiAlnum);
}

// Bytes outside a to z stay as they are, so the length is kept and UTF-8 text remains valid.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool IsRaceMode(std::string_view name) {
    return OneOf(RACE_MODES, name);
}
bool IsTrack(std::string_view name) {
    return OneOf(TRACKS, name);
}
bool IsVehicleType(std::string_view name) {
    return OneOf(VEHICLE_TYPES, name);
}
bool IsLeaderboardFilter(std::string_view name) {
    return OneOf(FILTERS, name);
}

// The type picks the list, so "Sedan" is refused for "Bike", and an unknown type refuses any name.
bool IsVehicleModel(std::string_view vehicleType, std::string_view name) {
    if (vehicleType == "Car") return OneOf(CAR_MODELS, name);
    if (vehicleType == "Bike") return OneOf(BIKE_MODELS, name);
    return false;
}

}  // namespace KorvaneServer::Validation

namespace KorvaneServer::Validation {
namespace {

/// Code points of text already checked to be valid UTF-8.
std::vector<std::uint32_t> CodePoints(std::string_view text) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // These short comparisons hold only for valid UTF-8: a stray continuation byte would pass
        // for the lead of a two-byte character.
        const std::size_t extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        // The mask drops the length bits of the lead byte: 0x3f shifted by 1, 2 or 3 gives 0x1f,
        // 0x0f or 0x07.
        std::uint32_t point = extra == 0 ? c : c & (0x3f >> extra);
        for (std::size_t k = 1; k <= extra && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        points.push_back(point);
        i += extra + 1;
    }
    return points;
}

// Controls, direction overrides and invisible characters that can make a name look like another
// or break the text around it. The joiners U+200C and U+200D stay: Indic scripts need them.
bool IsHiddenOrControl(std::uint32_t p) {
    // 0x200b, 0x200e and 0x200f are listed singly to leave out the two joiners between them; one
    // range would refuse those as well.
    return p < 0x20 || (p >= 0x7f && p <= 0x9f) || p == 0xad || p == 0x61c || p == 0x180e ||
           p == 0x200b || p == 0x200e || p == 0x200f || (p >= 0x2028 && p <= 0x202e) ||
           (p >= 0x2060 && p <= 0x206f) || p == 0xfeff || (p >= 0xfff9 && p <= 0xfffb);
}

bool IsSpace(std::uint32_t p) {
    return p == 0x20 || p == 0xa0 || p == 0x1680 || (p >= 0x2000 && p <= 0x200a) || p == 0x202f ||
           p == 0x205f || p == 0x3000;
}

}  // namespace

// The order matters: decoding relies on the UTF-8 check, and the later tests need the code points.
// Length is counted in these, so 60 letters of three bytes each still fit.
std::string FullNameProblem(std::string_view text) {
    if (!IsValidUtf8(text)) return "fullname is not valid text";
    const std::vector<std::uint32_t> points = CodePoints(text);
    if (points.size() > MAX_FULL_NAME_CHARACTERS) return "fullname is too long";
    if (std::any_of(points.begin(), points.end(), IsHiddenOrControl))
        return "Full name has characters that are not allowed";
    // Also catches empty text, for which all_of is true. Tabs and line breaks are missing from
    // IsSpace because the test above has already refused them.
    if (std::all_of(points.begin(), points.end(), IsSpace)) return "Please enter your full name";
    return {};
}

}  // namespace KorvaneServer::Validation
