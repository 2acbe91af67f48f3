list(APPEND KORVANE_GAME_TEST_SOURCES
    screens/common/ServerRequestTest.cpp
)
