list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    vehicles/BikeControllerTest.cpp
    vehicles/CarControllerTest.cpp
    vehicles/FollowCameraTest.cpp
    vehicles/PlayerDrivingControlsTest.cpp
    vehicles/RiderFitTest.cpp
    vehicles/VehicleLineupTest.cpp
    vehicles/VehicleModelTest.cpp
    vehicles/VehicleTemplateTest.cpp
)
