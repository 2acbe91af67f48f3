#include "server/db/Transaction.h"

#include "server/db/Database.h"

namespace KorvaneServer {

Transaction::Transaction(Database& db) : database(db), lock(db.mutex) {
    database.Exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!open) return;
    try {
        database.ResetBusyStatements();
        database.Exec("ROLLBACK");
    } catch (const DatabaseError&) {
        // Nothing more can be done; the connection rolls back by itself when a statement failed.
    }
}

void Transaction::Commit() {
    database.ResetBusyStatements();
    database.Exec("COMMIT");
    open = false;
}

}  // namespace KorvaneServer
