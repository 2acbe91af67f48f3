list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    http/FormBodyTest.cpp
    http/HttpClientTest.cpp
    http/HttpDownloadTest.cpp
)
