list(APPEND KORVANE_PLATFORM_SOURCES
    http/HttpClient.cpp
    http/HttpTransfer.cpp
    http/HttpTypes.cpp
)
