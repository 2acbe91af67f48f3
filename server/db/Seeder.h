#pragma once

namespace KorvaneServer {

class Database;
struct ServerConfig;

// Fills the tables the rules read from the settings: the entry amounts and bonus milestones when
// their tables are empty, and the configuration table (missing keys from the defaults, and every
// key a --config file sets, on each start).
namespace Seeder {

void Seed(Database& db, const ServerConfig& config);

}  // namespace Seeder
}  // namespace KorvaneServer
