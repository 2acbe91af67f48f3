list(APPEND KORVANE_GAME_SOURCES
    integrations/AnalyticsTracker.cpp
)
