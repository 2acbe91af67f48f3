#pragma once

namespace KorvaneServer {

class Database;

// The tables of the server and their migrations, numbered by SQLite's user_version.
namespace Schema {

/// Applies every migration newer than the file's version, each in its own transaction.
void Migrate(Database& db);
/// The version a fully migrated file has.
int LatestVersion();

}  // namespace Schema
}  // namespace KorvaneServer
