#pragma once
// The social-network SDK's stand-in: initialisation and app activations are appended to
// social.jsonl, where they are counted. Main thread only.
#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace platform {

class SocialLayer {
public:
    static constexpr const char* RECORD_FILE = "social.jsonl";

    static bool IsInitialized();
    /// Initialises the SDK; `onDone` runs before this returns with whether it succeeded.
    static void Init(const std::function<void(bool initialized)>& onDone);
    static void ActivateApp();

    /// Makes the next initialisations fail, as without a network or with a bad key (tests).
    static void FailInit(bool fail);
    /// Forgets the initialisation, as a fresh process would (tests).
    static void Reset();

    static std::vector<nlohmann::json> Recorded();
};

}  // namespace platform
