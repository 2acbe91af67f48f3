#pragma once
// How the device reaches the internet, in the phone's terms. A desktop has no carrier network:
// when the configured server answers it reports the local area network, the Wi-Fi equivalent.
#include <string_view>

namespace platform {

enum class InternetReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,  ///< mobile data
    ReachableViaLocalAreaNetwork,    ///< Wi-Fi or cable
};

constexpr std::string_view ToString(InternetReachability reachability) {
    switch (reachability) {
        case InternetReachability::NotReachable:
            return "not reachable";
        case InternetReachability::ReachableViaCarrierDataNetwork:
            return "reachable via carrier data network";
        case InternetReachability::ReachableViaLocalAreaNetwork:
            return "reachable via local area network";
    }
    return "unknown";
}

}  // namespace platform
