list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    engine/EngineLifecycleTest.cpp
    engine/EventTest.cpp
    engine/RedactionTest.cpp
    engine/SceneManagerTest.cpp
    engine/TaskTest.cpp
    engine/TransformTest.cpp
)
