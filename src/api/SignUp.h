#pragma once
// What the sign-up screen sends to create an account.
#include <string>

namespace Korvane {

struct SignUp {
    std::string fullName;
    std::string playerName;
    std::string mobileNumber;
    std::string emailAddress;
    std::string referralCode;
};

}  // namespace Korvane
