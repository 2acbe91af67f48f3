list(APPEND KORVANE_GAME_TEST_SOURCES
    race/BikeNetworkSyncTest.cpp
    race/BikeRaceTest.cpp
    race/CarRaceTest.cpp
    race/CountdownTimersTest.cpp
    race/GameExitPopupTest.cpp
    race/GameplayScreenTest.cpp
    race/LoopSoundPlayerTest.cpp
    race/PracticeRaceTest.cpp
    race/RaceFinishCameraAnimationTest.cpp
    race/RaceResultScreensTest.cpp
    race/RaceSceneryTest.cpp
    race/RematchExchangeTest.cpp
    race/RespawnTimerTest.cpp
    race/ResultAnimHandlerTest.cpp
)
