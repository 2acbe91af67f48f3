list(APPEND KORVANE_PLATFORM_SOURCES
    physics/BoxCollider.cpp
    physics/Collider.cpp
    physics/MeshCollider.cpp
    physics/Physics.cpp
    physics/PhysicsBody.cpp
    physics/PhysicsQueries.cpp
    physics/PhysicsSync.cpp
    physics/PhysicsSystem.cpp
    physics/PhysicsWorld.cpp
    physics/Rigidbody.cpp
    physics/TriggerTracker.cpp
)
