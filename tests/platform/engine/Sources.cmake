list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    engine/EngineLifecycleTest.cpp
)
