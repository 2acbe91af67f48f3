#pragma once

#include <mutex>

namespace KorvaneServer {

class Database;

// Holds the database for one unit of work: BEGIN IMMEDIATE on creation, ROLLBACK unless
// Commit() was called, so an exception anywhere leaves no half-written change.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    Database& Db() { return database; }

private:
    Database& database;
    std::unique_lock<std::mutex> lock;
    bool open = true;
};

}  // namespace KorvaneServer
