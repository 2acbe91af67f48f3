# Leaderboards, bonuses and referral history.
list(APPEND KORVANE_SERVER_SOURCES
    leaderboards/LeaderboardService.cpp
)
