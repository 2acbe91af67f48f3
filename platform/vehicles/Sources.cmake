list(APPEND KORVANE_PLATFORM_SOURCES
    vehicles/AutoDriver.cpp
    vehicles/BikeController.cpp
    vehicles/BikeFollowCamera.cpp
    vehicles/BikeTuning.cpp
    vehicles/CarController.cpp
    vehicles/CarTuning.cpp
    vehicles/GroundRaycaster.cpp
    vehicles/PlayerDrivingControls.cpp
    vehicles/PlayerVehicles.cpp
    vehicles/VehicleFollowCamera.cpp
)
