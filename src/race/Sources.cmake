# The race runtime: race controller, countdowns, race scenes, in-race screens and results.
list(APPEND KORVANE_GAME_SOURCES
    race/CameraController.cpp
    race/CarMultiplayer.cpp
    race/CarMultiplayerRoad.cpp
    race/CarNetworkSpawner.cpp
    race/CountdownClock.cpp
    race/ExitRacePopup.cpp
    race/GameCountdownTimer.cpp
    race/GameManager.cpp
    race/GameManagerPlayers.cpp
    race/GameExitPopup.cpp
    race/GameplayScreen.cpp
    race/LoopSoundPlayer.cpp
    race/PlayagainPopup.cpp
    race/PlayerManager.cpp
    race/RaceCountdownTimer.cpp
    race/RaceBot.cpp
    race/RaceCar.cpp
    race/RaceLoserScreen.cpp
    race/RaceRecorder.cpp
    race/RaceResultScreen.cpp
    race/RaceWinnerScreen.cpp
    race/RematchRequest.cpp
    race/RespawnTimer.cpp
    race/RoadHash.cpp
)
