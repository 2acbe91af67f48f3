list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    engine/BuildSettingsTest.cpp
    engine/EngineLifecycleTest.cpp
    engine/EventTest.cpp
    engine/FrameClockTest.cpp
    engine/FrameProfilerTest.cpp
    engine/RedactionTest.cpp
    engine/SceneManagerTest.cpp
    engine/TaskTest.cpp
    engine/TransformTest.cpp
    engine/TweenTest.cpp
)
