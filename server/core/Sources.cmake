# Settings, clock, money, formats, crypto, redaction.
list(APPEND KORVANE_SERVER_SOURCES
    core/Clock.cpp
    core/Crypto.cpp
    core/Money.cpp
    core/Redaction.cpp
    core/ServerConfig.cpp
    core/Validation.cpp
    core/Paging.cpp
)
