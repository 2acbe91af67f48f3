list(APPEND KORVANE_GAME_TEST_SOURCES
    core/EnumNamesTest.cpp
    core/GameConstantsEmailTest.cpp
    core/GameComponentsTest.cpp
    core/GameConstantsTest.cpp
    core/PersistedBoolTest.cpp
    core/PersistedSecretTest.cpp
)
list(APPEND KORVANE_GAME_TEST_SOURCES
    core/HelperTest.cpp
    core/HelperTasksTest.cpp
    core/HelperScreenTest.cpp
    core/HelperUiTasksTest.cpp
    core/GenericFactoryTest.cpp
    core/CommanTickManager/ProcessingUpdateTest.cpp
    core/ActionFramework/ActionHookTest.cpp
    core/ActionFramework/SetDebugStatusTest.cpp
)
