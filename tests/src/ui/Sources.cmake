list(APPEND KORVANE_GAME_TEST_SOURCES
    ui/InformationPopupTest.cpp
    ui/PopupBackKeyTest.cpp
    ui/PopupListTest.cpp
    ui/UIButtonTest.cpp
    ui/ViewControllerTest.cpp
)
list(APPEND KORVANE_GAME_TEST_SOURCES
    ui/animations/AnimatableTest.cpp
    ui/animations/AnimationDataTest.cpp
    ui/animations/AnimationCurveTest.cpp
    ui/animations/UIAnimatorTest.cpp
    ui/animations/WidgetAnimationsTest.cpp
)
list(APPEND KORVANE_GAME_TEST_SOURCES
    ui/rotators/RotatorsTest.cpp
)
