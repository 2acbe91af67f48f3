# The SQLite connection, statements, schema and seeds.
list(APPEND KORVANE_SERVER_SOURCES
    db/Database.cpp
    db/Schema.cpp
    db/Seeder.cpp
    db/Statement.cpp
    db/Transaction.cpp
)
