list(APPEND KORVANE_GAME_TEST_SOURCES
    ui/InformationPopupTest.cpp
    ui/PopupBackKeyTest.cpp
    ui/PopupListTest.cpp
    ui/UIButtonTest.cpp
    ui/ViewControllerTest.cpp
)
list(APPEND KORVANE_GAME_TEST_SOURCES
    ui/AnimatableTest.cpp
    ui/AnimationCurveTest.cpp
    ui/UIAnimatorTest.cpp
    ui/WidgetAnimationsTest.cpp
)
list(APPEND KORVANE_GAME_TEST_SOURCES
    ui/rotators/RotatorsTest.cpp
)
