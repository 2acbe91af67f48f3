#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaneServer {

// Money is kept in integer paise (1 rupee = 100 paise); replies show rupees in the type each
// record declares (a number, a whole number or a decimal text).
namespace Money {

/// Parses "10", "10.5" or "10.50" (no sign, at most two decimals) into paise.
std::optional<std::int64_t> ParseRupees(std::string_view text);
/// Rupees as a floating-point number, for records that declare float.
double Rupees(std::int64_t paise);
/// Whole rupees, rounded toward zero, for records that declare an integer.
std::int64_t WholeRupees(std::int64_t paise);
/// Rupees as a decimal text with two decimals and a dot ("10.50"), for records that declare text.
std::string RupeesText(std::int64_t paise);

}  // namespace Money
}  // namespace KorvaneServer
