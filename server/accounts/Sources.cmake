# Sign-up, codes, login keys, the player record.
list(APPEND KORVANE_SERVER_SOURCES
    accounts/AccountService.cpp
    accounts/DevOutbox.cpp
    accounts/OtpStore.cpp
    accounts/PlayerRecord.cpp
    accounts/SessionStore.cpp
)
