list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    physics/LayerCollisionTest.cpp
    physics/PhysicsDeterminismTest.cpp
    physics/PhysicsQueryTest.cpp
    physics/PhysicsSceneTest.cpp
    physics/PhysicsSystemTest.cpp
    physics/RigidbodyTest.cpp
    physics/TriggerTest.cpp
)
