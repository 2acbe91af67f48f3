# The ledger, balances and history.
list(APPEND KORVANE_SERVER_SOURCES
    wallet/Ledger.cpp
    wallet/WalletService.cpp
)
