#pragma once

#include <cstdint>
#include <string>

namespace KorvaneServer {

// The signed-in player of an after-login request.
struct Caller {
    std::int64_t userId = 0;
    std::string authKey;  ///< as sent; needed where the reply echoes it
};

}  // namespace KorvaneServer
