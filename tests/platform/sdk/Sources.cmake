list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    sdk/AnalyticsLayerTest.cpp
)
