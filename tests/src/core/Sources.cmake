list(APPEND KORVANE_GAME_TEST_SOURCES
    core/EnumNamesTest.cpp
    core/GameConstantsEmailTest.cpp
    core/GameConstantsTest.cpp
    core/PersistedBoolTest.cpp
    core/PersistedSecretTest.cpp
)
