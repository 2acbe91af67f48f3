list(APPEND KORVANE_GAME_SOURCES
    core/AppInfo.cpp
    core/GameConstants.cpp
    core/PersistedSecret.cpp
    core/ReadOnlyPersistedString.cpp
)
