list(APPEND KORVANE_GAME_SOURCES
    core/AppInfo.cpp
    core/GameComponents.cpp
    core/GameConstants.cpp
    core/PersistedSecret.cpp
    core/ReadOnlyPersistedString.cpp
)
list(APPEND KORVANE_GAME_SOURCES
    core/HelperColor.cpp
    core/HelperMath.cpp
    core/HelperObjects.cpp
    core/HelperScreen.cpp
    core/HelperTasks.cpp
    core/HelperText.cpp
    core/HelperUiTasks.cpp
    core/CommanTickManager/ProcessingUpdate.cpp
    core/ActionFramework/ActionHook.cpp
    core/ActionFramework/SetDebugStatus.cpp
)
