list(APPEND KORVANE_GAME_SOURCES
    network/BikeNetworkState.cpp
    network/CarNetworkState.cpp
    network/CarNetworkSync.cpp
    network/DisconnectsRecovery.cpp
    network/GameCountdownTimerExtensions.cpp
    network/GameManagerExtensions.cpp
    network/MultiplayerManager.cpp
    network/RaceCountdownTimerExtensions.cpp
    network/RoomPropertyTypes.cpp
)
