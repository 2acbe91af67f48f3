#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace KorvaneServer {

// `korvane-server admin`: an operator's decisions on withdrawals, made straight in the server's
// database, also while the server runs (its own connection; SQLite's write lock and busy
// time-out order it with the server's requests). Plain lines out; exit status 0 done,
// 1 refused or failed, 2 usage error.
namespace AdminCommand {

/// `args` are the words after "admin".
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace AdminCommand
}  // namespace KorvaneServer
