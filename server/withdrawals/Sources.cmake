# Withdrawals.
list(APPEND KORVANE_SERVER_SOURCES
    withdrawals/WithdrawalDecision.cpp
    withdrawals/WithdrawalService.cpp
)
