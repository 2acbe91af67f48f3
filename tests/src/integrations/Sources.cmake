list(APPEND KORVANE_GAME_TEST_SOURCES
    integrations/AnalyticsTrackerTest.cpp
    integrations/DeepLinkEventsControllerTest.cpp
    integrations/PushNotificationManagerTest.cpp
    integrations/SocialSdkManagerTest.cpp
)
