# Leaderboards, bonuses and referral history.
list(APPEND KORVANE_SERVER_SOURCES
    leaderboards/BoardTotals.cpp
    leaderboards/DevSeed.cpp
    leaderboards/LeaderboardService.cpp
)
