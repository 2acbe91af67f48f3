list(APPEND KORVANE_GAME_SOURCES
    track/SeedFactory.cpp
)
