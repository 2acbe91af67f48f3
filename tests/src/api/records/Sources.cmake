list(APPEND KORVANE_GAME_TEST_SOURCES
    api/records/AppConfigurationStoreTest.cpp
    api/records/JsonRecordTest.cpp
    api/records/RaceLogTest.cpp
    api/records/ReplyRecordsTest.cpp
)
