list(APPEND KORVANE_GAME_TEST_SOURCES
    track/SeedFactoryTest.cpp
)
list(APPEND KORVANE_GAME_TEST_SOURCES
    track/BlockGeneratorTest.cpp
    track/GeneratedRoadDriveTest.cpp
    track/ThemeLoaderTest.cpp
)
list(APPEND KORVANE_GAME_TEST_SOURCES
    track/ChunkTest.cpp
    track/DynamicSceneryTest.cpp
    track/ThemeSceneryTest.cpp
)
