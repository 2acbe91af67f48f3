list(APPEND KORVANE_GAME_TEST_SOURCES
    race/CarRaceIntegration.cpp
    race/CarRaceTest.cpp
    race/CountdownTimersIntegration.cpp
    race/CountdownTimersTest.cpp
    race/GameExitPopupTest.cpp
    race/GameplayScreenTest.cpp
    race/LoopSoundPlayerTest.cpp
    race/RaceFinishCameraAnimationTest.cpp
    race/RaceResultScreensTest.cpp
    race/RaceSceneryTest.cpp
    race/RematchExchangeTest.cpp
    race/RespawnTimerTest.cpp
    race/RoadHashTest.cpp
    race/ResultAnimHandlerTest.cpp
)
