#include "screens/common/HistoryRowFormat.h"

#include <fmt/format.h>

#include <ctime>

namespace Korvane::UI {
namespace {

std::tm Local(int64_t seconds) {
    const auto when = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

}  // namespace

std::string AmountMarkup(std::string_view amount) {
    const bool credit = !amount.empty() && amount.front() == '+';
    return fmt::format("<color={}>{}</color>", credit ? "green" : "red", amount);
}

std::string LocalDate(int64_t seconds) {
    const std::tm local = Local(seconds);
    return fmt::format("{:02}-{:02}-{:04}", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

std::string LocalTime(int64_t seconds) {
    const std::tm local = Local(seconds);
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return fmt::format("{}:{:02} {}", hour, local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
}

}  // namespace Korvane::UI
