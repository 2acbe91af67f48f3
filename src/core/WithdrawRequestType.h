#pragma once
// Where a withdrawal is paid to: a UPI address or a bank account.
#include "core/EnumNames.h"

#include <cstdint>

namespace Korvane {

enum class WithdrawRequestType : int32_t { UPI = 0, BANK = 1 };

template <>
struct EnumNames<WithdrawRequestType> {
    static constexpr std::array<std::string_view, 2> VALUES{"UPI", "BANK"};
};

}  // namespace Korvane
