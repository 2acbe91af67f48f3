list(APPEND KORVANE_GAME_TEST_SOURCES
    race/CarRaceIntegration.cpp
    race/CarRaceTest.cpp
    race/CountdownTimersTest.cpp
    race/RespawnTimerTest.cpp
)
