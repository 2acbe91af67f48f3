# Withdrawals.
list(APPEND KORVANE_SERVER_SOURCES
    withdrawals/WithdrawalService.cpp
)
