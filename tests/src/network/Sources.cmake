list(APPEND KORVANE_GAME_TEST_SOURCES
    network/CarNetworkStateTest.cpp
    network/DisconnectsRecoveryTest.cpp
    network/FairMoneyIntegrationTest.cpp
    ../server/LedgerTotals.cpp
    network/MultiplayerManagerTest.cpp
    network/RecoveryIntegrationTest.cpp
    network/RoomVerdictTest.cpp
    network/RoomVocabularyTest.cpp
    network/RaceRoomJoinTest.cpp
)
