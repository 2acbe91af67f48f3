list(APPEND KORVANE_PLATFORM_SOURCES
    device/Connectivity.cpp
    device/DeviceId.cpp
    device/DeviceInfo.cpp
    device/DeviceServices.cpp
    device/JsonlRecorder.cpp
    device/ProcessLauncher.cpp
    device/ServerEndpoint.cpp
    device/ShareSheet.cpp
    device/TcpProbe.cpp
    device/Toast.cpp
    device/UrlOpener.cpp
    device/VideoPlayer.cpp
)
