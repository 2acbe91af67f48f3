list(APPEND KORVANE_GAME_TEST_SOURCES
    screens/AddMoneyScreenTest.cpp
    screens/ThemePopupTest.cpp
    screens/ToastNoticeTest.cpp
    screens/ProfileScreenTest.cpp
    screens/InformationPopupsTest.cpp
    screens/HomeScreenTest.cpp
    screens/LoadingScreenTest.cpp
    screens/RaceSelectionScreenTest.cpp
    screens/SplashScreenTest.cpp
    screens/VideoPlayerManagerTest.cpp
    screens/SignupScreenTest.cpp
    screens/LoginScreenTest.cpp
    screens/VehicleCustomisationScreenTest.cpp
    screens/WithdrawalScreensTest.cpp
    screens/HistoryPopupsTest.cpp
    screens/BoardsPopupsTest.cpp
)
