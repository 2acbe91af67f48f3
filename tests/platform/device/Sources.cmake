list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    device/ConnectivityTest.cpp
    device/DeviceInfoTest.cpp
    device/JsonlRecorderTest.cpp
    device/ProcessLauncherTest.cpp
    device/ServerEndpointTest.cpp
    device/ToastTest.cpp
    device/UrlOpenerTest.cpp
)
