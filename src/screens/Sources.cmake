list(APPEND KORVANE_GAME_SOURCES
    screens/AssetBundleDownloadScreen.cpp
    screens/ThemePopup.cpp
)
