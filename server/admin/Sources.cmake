# The operator's command line (korvane-server admin).
list(APPEND KORVANE_SERVER_SOURCES
    admin/AdminCommand.cpp
)
