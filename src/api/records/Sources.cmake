list(APPEND KORVANE_GAME_SOURCES
    api/records/AppConfigurationStore.cpp
    api/records/JsonRecord.cpp
    api/records/RaceLog.cpp
)
