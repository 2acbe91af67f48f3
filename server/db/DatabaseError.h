#pragma once

#include <stdexcept>

namespace KorvaneServer {

// A failed SQLite call; the message names the call, never the bound values.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace KorvaneServer
