# Entries, matchmaking, private rooms, races and their settlement.
list(APPEND KORVANE_SERVER_SOURCES
    races/EntryCatalog.cpp
    races/JoinTicket.cpp
    races/MatchmakingService.cpp
    races/PrivateRoomService.cpp
    races/RaceRecord.cpp
    races/RaceService.cpp
    races/RaceSettlement.cpp
    races/RoomReportService.cpp
)
