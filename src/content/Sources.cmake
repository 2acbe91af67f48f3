list(APPEND KORVANE_GAME_SOURCES
    content/AssetBundleDownloadChain.cpp
    content/AssetBundleGhostDownloader.cpp
    content/AssetBundlePreLoader.cpp
    content/ContentLoader.cpp
    content/GameContent.cpp
)
