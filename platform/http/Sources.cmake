list(APPEND KORVANE_PLATFORM_SOURCES
    http/HttpClient.cpp
    http/HttpTypes.cpp
)
