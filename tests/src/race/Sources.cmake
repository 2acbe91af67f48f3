list(APPEND KORVANE_GAME_TEST_SOURCES
    race/GameExitPopupTest.cpp
    race/GameplayScreenTest.cpp
    race/LoopSoundPlayerTest.cpp
    race/RaceResultScreensTest.cpp
    race/ResultAnimHandlerTest.cpp
)
