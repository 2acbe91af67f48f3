list(APPEND KORVANE_GAME_SOURCES
    track/SeedFactory.cpp
)
list(APPEND KORVANE_GAME_SOURCES
    track/Block.cpp
    track/BlockGenerator.cpp
    track/BlockVariant.cpp
    track/ThemeLoader.cpp
    track/TrackLayers.cpp
)
