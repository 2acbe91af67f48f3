list(APPEND KORVANE_GAME_TEST_SOURCES
    content/AssetBundleDownloadChainTest.cpp
    content/AssetBundleDownloadIntegration.cpp
    content/AssetBundleDownloadScreenTest.cpp
    content/ContentLoaderTest.cpp
    content/VehicleColorRoomTest.cpp
)
