list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    assets/ContentCatalogTest.cpp
    assets/ContentSystemTest.cpp
    assets/PackArchiveTest.cpp
    assets/PackBuildTest.cpp
)
