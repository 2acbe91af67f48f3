#pragma once
// What the screens tell the deep-link attribution events about the player and a purchase;
// filled just before an event is raised.
#include <cstdint>
#include <string>

namespace Korvane {

struct DeepLinkEventData {
    std::string playerName;
    std::int32_t addedAmount = 0;  ///< rupees added to the wallet, reported as revenue
    std::string affiliation;
    std::string transactionMessage;
};

}  // namespace Korvane
