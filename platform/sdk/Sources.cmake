list(APPEND KORVANE_PLATFORM_SOURCES
    sdk/AnalyticsLayer.cpp
)
