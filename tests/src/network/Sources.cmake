list(APPEND KORVANE_GAME_TEST_SOURCES
    network/CarNetworkStateTest.cpp
    network/DisconnectsRecoveryTest.cpp
    network/MultiplayerManagerTest.cpp
    network/RecoveryIntegrationTest.cpp
    network/RoomVocabularyTest.cpp
)
