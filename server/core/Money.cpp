/*
 * Converts between rupee text and amounts held as whole paise, 100 to the rupee. Parsing uses
 * integers throughout, so no rounding enters a stored amount; the double form is for output.
 */
#include "server/core/Money.h"

#include <cstdio>

namespace KorvaneServer::Money {
namespace {

// A ceiling far above any amount the rules allow, so parsing can never overflow.
constexpr std::int64_t MAX_RUPEES = 1'000'000'000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::int64_t> ParseRupees(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    // Rejects ".5" here and "5." or "1.234" below. Signs fail the digit test, so a parsed amount
    // is never negative.
    if (whole.empty() || whole.size() > 10) return std::nullopt;
    if (dot != std::string_view::npos && (fraction.empty() || fraction.size() > 2)) {
        return std::nullopt;
    }
    std::int64_t rupees = 0;
    for (char c : whole) {
        if (!IsDigit(c)) return std::nullopt;
        rupees = rupees * 10 + (c - '0');
    }
    if (rupees > MAX_RUPEES) return std::nullopt;
    std::int64_t paise = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        // A missing digit counts as zero, so "12.5" becomes 1250 paise and "12" becomes 1200.
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (!IsDigit(c)) return std::nullopt;
        paise = paise * 10 + (c - '0');
    }
    return rupees * 100 + paise;
}

double Rupees(std::int64_t paise) {
    return static_cast<double>(paise) / 100.0;
}

std::int64_t WholeRupees(std::int64_t paise) {
    // Integer division cuts toward zero: 199 gives 1 and -150 gives -1.
    return paise / 100;
}

std::string RupeesText(std::int64_t paise) {
    const bool negative = paise < 0;
    // Adding 1 before negating keeps the lowest int64 value from overflowing. The sign is printed
    // separately, or -5 paise would lose it: it reads "-0.05".
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(paise + 1)) + 1 : static_cast<std::uint64_t>(paise);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return buffer;
}

}  // namespace KorvaneServer::Money
