#pragma once
// `korvane api <operation> <arguments...>`: runs one server operation through the real
// APIManager and prints its reply, so the server can be exercised from a shell.
#include "platform/engine/Engine.h"

#include <ostream>
#include <string>
#include <vector>

namespace Korvane::App {

/// args[0] names the operation, the rest are its arguments as texts in the order of its
/// parameters. Prints the reply to `out` and returns 0, or the error to `err` and returns 1
/// (also when no reply came within the deadline); an unknown operation or a wrong argument
/// gives the usage text on `err` and 2. Uses the stores and build settings already open.
int RunApiCommand(platform::Engine& engine, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err);

}  // namespace Korvane::App
