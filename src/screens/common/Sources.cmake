list(APPEND KORVANE_GAME_SOURCES
    screens/common/AccountPopupSupport.cpp
    screens/common/AccountVerification.cpp
    screens/common/ButtonBindings.cpp
    screens/common/HistoryPopup.cpp
    screens/common/HistoryRowFormat.cpp
    screens/common/ItemRows.cpp
    screens/common/PagedListPopup.cpp
    screens/common/RankingPopup.cpp
    screens/common/RowList.cpp
    screens/common/ScreenNavigation.cpp
    screens/common/RoomJoinHandling.cpp
    screens/common/ServerRequest.cpp
    screens/common/ShowroomView.cpp
    screens/common/UnlockRule.cpp
)
