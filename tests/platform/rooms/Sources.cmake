list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    rooms/ColyseusBackendTest.cpp
    rooms/ColyseusMatchmakingTest.cpp
    rooms/NetworkObjectsTemplatesTest.cpp
    rooms/NetworkViewContractTest.cpp
    rooms/NetworkViewSceneTest.cpp
    rooms/RoomClientTest.cpp
    rooms/RoomCodecTest.cpp
    rooms/RoomContractTest.cpp
    rooms/RoomsMixedTest.cpp
    rooms/RoomsProcessesTest.cpp
    rooms/ServerClockTest.cpp
    rooms/VehicleNetworkViewTest.cpp
    rooms/WireTrafficTest.cpp
)
