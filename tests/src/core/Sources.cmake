list(APPEND KORVANE_GAME_TEST_SOURCES
    core/AppInfoTest.cpp
)
