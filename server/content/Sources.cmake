# Configuration variables, pages and client logs.
list(APPEND KORVANE_SERVER_SOURCES
    content/ConfigurationService.cpp
    content/ContentService.cpp
    content/LogService.cpp
)
