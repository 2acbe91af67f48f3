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
list(APPEND KORVANE_GAME_SOURCES
    track/Chunk.cpp
    track/ChunkController.cpp
    track/ChunkElementDataProvider.cpp
    track/ChunkFactory.cpp
    track/ChunkItem.cpp
    track/ChunkItemController.cpp
    track/CurveModifier.cpp
    track/DynamicTree.cpp
    track/ProximityScenery.cpp
    track/DynamicTumbleWeed.cpp
    track/LocalVehicle.cpp
    track/Obstacle.cpp
    track/ObstaclesController.cpp
    track/RealtimeReflectionFromCamera.cpp
    track/SkyboxConfiguration.cpp
)
