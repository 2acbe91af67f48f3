list(APPEND KORVANE_GAME_TEST_SOURCES
    track/SeedFactoryTest.cpp
)
list(APPEND KORVANE_GAME_TEST_SOURCES
    track/BlockGeneratorTest.cpp
    track/GeneratedRoadDriveTest.cpp
    track/ThemeLoaderTest.cpp
)
