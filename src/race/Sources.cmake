# The race runtime: race controller, countdowns, race scenes, in-race screens and results.
list(APPEND KORVANE_GAME_SOURCES
    race/CountdownClock.cpp
    race/GameCountdownTimer.cpp
    race/RaceCountdownTimer.cpp
    race/RespawnTimer.cpp
)
