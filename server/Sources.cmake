# The composition of the server; each folder lists its own files in its Sources.cmake.
list(APPEND KORVANE_SERVER_SOURCES
    Server.cpp
)
