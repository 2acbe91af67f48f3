#pragma once
// Keeps the configuration the server sent in GameConstants, where the rest of the client reads
// it. The one place that decides which reply is stored and in what order.
#include "api/records/AppConfigurationDataParser.h"

namespace Korvane {

enum class AppConfigurationScope {
    SplashScreen,  ///< only the start-up splash switch and file address
    All            ///< every stored value (the lobby)
};

/// Stores the reply's data when its status is success and it has data; otherwise stores
/// nothing. Returns whether it stored. Missing keys were read as zero or empty and overwrite
/// the kept values, except an empty web support address, which keeps the previous one.
bool StoreAppConfiguration(const AppConfigurationDataParser& reply,
                           AppConfigurationScope scope = AppConfigurationScope::All);

}  // namespace Korvane
