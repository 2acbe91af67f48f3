list(APPEND KORVANE_GAME_TEST_SOURCES
    race/CountdownTimersTest.cpp
    race/GameExitPopupTest.cpp
    race/GameplayScreenTest.cpp
    race/LoopSoundPlayerTest.cpp
    race/RaceFinishCameraAnimationTest.cpp
    race/RaceResultScreensTest.cpp
    race/RespawnTimerTest.cpp
    race/ResultAnimHandlerTest.cpp
)
