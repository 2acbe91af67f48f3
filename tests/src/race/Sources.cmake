list(APPEND KORVANE_GAME_TEST_SOURCES
    race/CountdownTimersIntegration.cpp
    race/CountdownTimersTest.cpp
    race/RespawnTimerTest.cpp
)
