list(APPEND KORVANE_GAME_SOURCES
    screens/ThemePopup.cpp
)
