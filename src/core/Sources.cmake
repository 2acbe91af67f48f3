list(APPEND KORVANE_GAME_SOURCES
    core/AppInfo.cpp
)
