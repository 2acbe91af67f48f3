list(APPEND KORVANE_PLATFORM_SOURCES
    assets/ContentCatalog.cpp
    assets/ContentSystem.cpp
    assets/ContentSystemPacks.cpp
    assets/PackArchive.cpp
    assets/PackBuild.cpp
    assets/PackCache.cpp
    assets/PackHash.cpp
    assets/PackSources.cpp
    assets/PackWriter.cpp
)
