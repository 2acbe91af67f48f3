#pragma once
// The deep-link and attribution service's stand-in: the session start, the user identity and
// each standard event with its fields are appended to attribution.jsonl. Main thread only.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AttributionLayer {
public:
    static constexpr const char* RECORD_FILE = "attribution.jsonl";

    // The service's standard event names.
    static constexpr std::string_view LOGIN = "LOGIN";
    static constexpr std::string_view COMPLETE_REGISTRATION = "COMPLETE_REGISTRATION";
    static constexpr std::string_view PURCHASE = "PURCHASE";

    /// The link parameters of this session (an empty object when no link opened the app), or
    /// an error text.
    using InitCallback =
        std::function<void(const nlohmann::json& parameters, const std::string& error)>;

    /// Debug mode counts every start as a fresh install.
    static void SetDebug();
    static void EnableTracking(bool enabled);
    /// Starts the session; `callback` runs before this returns.
    static void Init(const InitCallback& callback);
    /// Sets the user identity and returns the install parameters.
    static nlohmann::json SetIdentity(std::string_view identity);
    /// A standard event with its fields (alias, affiliation, revenue...).
    static void SendEvent(std::string_view name, const nlohmann::json& fields);

    static std::vector<nlohmann::json> Recorded();
};

}  // namespace platform
