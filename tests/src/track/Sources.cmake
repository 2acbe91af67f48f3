list(APPEND KORVANE_GAME_TEST_SOURCES
    track/SeedFactoryTest.cpp
)
