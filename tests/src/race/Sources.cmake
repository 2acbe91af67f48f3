list(APPEND KORVANE_GAME_TEST_SOURCES
    race/CountdownTimersTest.cpp
    race/RespawnTimerTest.cpp
)
