list(APPEND KORVANE_SERVER_TEST_SOURCES
    AccountsAbuseTest.cpp
    AccountsTest.cpp
    ConnectionsTest.cpp
    ContentTest.cpp
    DatabaseTest.cpp
    FrameTest.cpp
    IntegrationTest.cpp
    LedgerTotals.cpp
    LeaderboardsTest.cpp
    PaymentsTest.cpp
    RacesTest.cpp
    ServerCoreTest.cpp
    ServerFixture.cpp
    TempFolder.cpp
    WalletTest.cpp
    WithdrawalsTest.cpp
)
