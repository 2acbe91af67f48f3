#pragma once
// A social-network profile as that network's SDK reports it; nothing fills it while social
// login is not offered.
#include "api/records/JsonRecord.h"

#include <string>

namespace Korvane {

struct SocialProfileParser {
    std::string Id;
    std::string Name;
    std::string Email;

    bool operator==(const SocialProfileParser&) const = default;
};
KV_JSON_RECORD(SocialProfileParser, (Id, "id"), (Name, "name"), (Email, "email"));

}  // namespace Korvane
