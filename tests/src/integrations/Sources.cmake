list(APPEND KORVANE_GAME_TEST_SOURCES
    integrations/AnalyticsTrackerTest.cpp
)
