#pragma once

#include <stdexcept>

namespace KorvaneServer {

// Input that breaks a rule of the API: answered with status 0 and this message, never a 500.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace KorvaneServer
