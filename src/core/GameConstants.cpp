#include "core/GameConstants.h"

#include "platform/engine/Assert.h"

#include <re2/re2.h>

namespace Korvane {
namespace {

// RE2 rather than a backtracking engine: the nested repetitions of the pattern take
// exponential time on long near-miss texts in a backtracking matcher.
const RE2& EmailPattern() {
    static const RE2 pattern(GameConstants::MatchEmailPattern);
    KV_ASSERT(pattern.ok(), "the e-mail pattern must compile in RE2");
    return pattern;
}

}  // namespace

bool GameConstants::IsEmail(std::optional<std::string_view> email) {
    if (!email) return false;
    return RE2::FullMatch(*email, EmailPattern());
}

bool GameConstants::IsEmail(const char* email) {
    if (email == nullptr) return false;
    return IsEmail(std::string_view(email));
}

}  // namespace Korvane
