#pragma once
// How the history rows show their values: amounts coloured by their sign, times as the
// device's local date and 12-hour clock.
#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane::UI {

/// Green markup for an amount that begins with "+", red for any other.
std::string AmountMarkup(std::string_view amount);
/// "dd-MM-yyyy" of Unix seconds in the device's time zone.
std::string LocalDate(int64_t seconds);
/// "h:mm AM" / "h:mm PM" of Unix seconds in the device's time zone.
std::string LocalTime(int64_t seconds);

}  // namespace Korvane::UI
