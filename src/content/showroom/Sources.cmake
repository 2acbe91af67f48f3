list(APPEND KORVANE_GAME_SOURCES
    content/showroom/AbstractVisualizer.cpp
    content/showroom/Bike.cpp
    content/showroom/BikeVisualizer.cpp
    content/showroom/Car.cpp
    content/showroom/CarSelectedID.cpp
    content/showroom/CarVisualizer.cpp
    content/showroom/CharacterVisualizer.cpp
    content/showroom/VehicleColor.cpp
    content/showroom/VehicleCustomizer.cpp
    content/showroom/VehiclePaint.cpp
    content/showroom/VehicleVisulizerLoader.cpp
    content/showroom/VisualizationController.cpp
    content/showroom/VisualizerData.cpp
)
