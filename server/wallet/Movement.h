#pragma once

#include <cstdint>

namespace KorvaneServer {

// The change one ledger row makes to each bucket, in paise.
struct Movement {
    std::int64_t deposit = 0;
    std::int64_t winning = 0;
    std::int64_t bonus = 0;

    std::int64_t Sum() const { return deposit + winning + bonus; }
};

}  // namespace KorvaneServer
